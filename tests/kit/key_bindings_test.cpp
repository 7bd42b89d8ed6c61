// The [keys] section's entries: each binds keys to an action or names the first thing wrong with it.
#include "kit/input/key_bindings.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"

namespace kit {
namespace {

struct Entry {
  const char* action;
  const char* keys;
  const char* problem;  // "" when every key was bound
};

struct BindingCase {
  const char* name;
  std::vector<Entry> entries;
  std::vector<std::pair<int, int>> bound;  // SDL scancode -> the game's key, after all entries
};

const BindingCase kCases[] = {
    {"Good", {{"jump", "Z", ""}}, {{SDL_SCANCODE_Z, kKeySpace}}},
    {"ListAnyCaseAndSpaces",
     {{"left", " a ,Keypad 4", ""}, {"quit", "left shift", ""}},
     {{SDL_SCANCODE_A, kKeyLeft}, {SDL_SCANCODE_KP_4, kKeyLeft}, {SDL_SCANCODE_LSHIFT, kKeyEscape}}},
    {"EveryAction",
     {{"up", "W", ""},
      {"down", "X", ""},
      {"left", "A", ""},
      {"right", "D", ""},
      {"jump", "J", ""},
      {"super", "Q", ""},
      {"beam", "E", ""},
      {"title", "T", ""},
      {"quit", "Backspace", ""}},
     {{SDL_SCANCODE_W, kKeyUp},
      {SDL_SCANCODE_X, kKeyDown},
      {SDL_SCANCODE_A, kKeyLeft},
      {SDL_SCANCODE_D, kKeyRight},
      {SDL_SCANCODE_J, kKeySpace},
      {SDL_SCANCODE_Q, kKeyS},
      {SDL_SCANCODE_E, kKeyK},
      {SDL_SCANCODE_T, kKeyR},
      {SDL_SCANCODE_BACKSPACE, kKeyEscape}}},
    {"UnknownKeyLeavesTheRestOfItsList",
     {{"jump", "Zed, Z", "unknown key \"Zed\""}},
     {{SDL_SCANCODE_Z, kKeySpace}}},
    {"UnknownAction",
     {{"fire", "Z", "unknown action \"fire\" (actions: up down left right jump super beam title quit)"}},
     {}},
    {"Duplicate",
     {{"jump", "Z", ""},
      {"beam", "z", "Z is bound already, to jump"},
      {"jump", "Z", "Z is bound already, to jump"}},
     {{SDL_SCANCODE_Z, kKeySpace}}},
    {"WindowKeys",
     {{"jump", "P", "P keeps its own meaning and cannot be bound"},
      {"jump", "M", "M keeps its own meaning and cannot be bound"},
      {"jump", "F11", "F11 keeps its own meaning and cannot be bound"},
      {"jump", "F12", "F12 keeps its own meaning and cannot be bound"},
      {"jump", "Escape", "Escape keeps its own meaning and cannot be bound"}},
     {}},
    {"TheGamesOwnKeys",
     {{"jump", "S", "S keeps its own meaning and cannot be bound"},
      {"beam", "Space", "Space keeps its own meaning and cannot be bound"},
      {"up", "Down", "Down keeps its own meaning and cannot be bound"}},
     {}},
    {"EmptyName",
     {{"jump", "Z,,X", "an empty key name (keys are separated by commas)"}},
     {{SDL_SCANCODE_Z, kKeySpace}, {SDL_SCANCODE_X, kKeySpace}}},
};

class KeyBindingsTest : public testing::TestWithParam<BindingCase> {};

TEST_P(KeyBindingsTest, BindsOrNamesTheFault) {
  const BindingCase& c = GetParam();
  KeyBindings bindings;
  for (const Entry& e : c.entries)
    EXPECT_EQ(bindings.Bind(e.action, e.keys), e.problem) << e.action << " = " << e.keys;
  int count = 0;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) count += bindings.CodeOf(scancode) != 0;
  EXPECT_EQ(count, static_cast<int>(c.bound.size()));
  for (const auto& [scancode, code] : c.bound) EXPECT_EQ(bindings.CodeOf(scancode), code) << scancode;
}

INSTANTIATE_TEST_SUITE_P(Entries, KeyBindingsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

// Of every key SDL names, exactly the window's own keys that act alone and the game's own keys keep their
// meaning; Enter and F4, which the window reads only with Alt, are free alone.
TEST(KeyBindings, ExactlyTheWindowsAndTheGamesKeysKeepTheirMeaning) {
  const std::set<std::string> expected = {"P", "M", "F1", "F11", "F12",  "Escape", "Space",
                                          "S", "K", "R",  "Up",  "Down", "Left",   "Right"};
  std::set<std::string> kept;
  for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    if (name.empty()) continue;
    KeyBindings bindings;
    if (bindings.Bind("jump", name) == name + " keeps its own meaning and cannot be bound") kept.insert(name);
  }
  EXPECT_EQ(kept, expected);
  KeyBindings bindings;
  EXPECT_EQ(bindings.Bind("jump", "Return, Keypad Enter, F4"), "");
}

}  // namespace
}  // namespace kit
