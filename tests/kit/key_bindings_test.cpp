// The [keys] section's entries: an action named there takes exactly the keys given, the others keep their
// own; each entry binds its keys or names the first thing wrong with it.
#include "kit/input/key_bindings.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/input/actions.h"
#include "kit/input/key_table.h"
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
  // Every key that plays another code than its own after all entries: SDL scancode -> the code it plays
  // (0: nothing). Every other key plays its own code.
  std::map<int, int> plays;
  std::map<std::string, std::string> inUse;  // some actions' keys, as --help shows them
  std::vector<std::string> unkeyed = {};     // the actions left without a key
};

const std::string kSuperUnkeyed = "super has no key now: give it one in [keys]";

const BindingCase kCases[] = {
    {"Good",
     {{"jump", "Z", ""}},
     {{SDL_SCANCODE_Z, kKeySpace}, {SDL_SCANCODE_SPACE, 0}},
     {{"jump", "Z"}, {"up", "Up"}, {"super", "S"}}},
    // S walks down once super has a key of its own.
    {"Wasd",
     {{"up", "W", ""}, {"left", "A", ""}, {"down", "S", ""}, {"right", "D", ""}, {"super", "Q", ""}},
     {{SDL_SCANCODE_W, kKeyUp},
      {SDL_SCANCODE_A, kKeyLeft},
      {SDL_SCANCODE_S, kKeyDown},
      {SDL_SCANCODE_D, kKeyRight},
      {SDL_SCANCODE_Q, kKeyS},
      {SDL_SCANCODE_UP, 0},
      {SDL_SCANCODE_LEFT, 0},
      {SDL_SCANCODE_DOWN, 0},
      {SDL_SCANCODE_RIGHT, 0}},
     {{"up", "W"}, {"down", "S"}, {"super", "Q"}, {"jump", "Space"}, {"quit", "Escape"}}},
    {"ArrowsOnly",
     {{"up", "Up", ""}, {"down", "down", ""}, {"left", "LEFT", ""}, {"right", "Right", ""}},
     {},
     {{"up", "Up"}, {"down", "Down"}, {"left", "Left"}, {"right", "Right"}}},
    {"ArrowsAndWasd", {{"up", "Up, W", ""}}, {{SDL_SCANCODE_W, kKeyUp}}, {{"up", "Up, W"}}},
    // A default key moved to another action: the player's binding wins, and super is left without a key.
    {"ADefaultMoved",
     {{"down", "S", ""}},
     {{SDL_SCANCODE_S, kKeyDown}, {SDL_SCANCODE_DOWN, 0}},
     {{"down", "S"}, {"super", ""}},
     {kSuperUnkeyed}},
    {"SpaceToBeam",
     {{"beam", "Space", ""}},
     {{SDL_SCANCODE_SPACE, kKeyK}, {SDL_SCANCODE_K, 0}},
     {{"beam", "Space"}, {"jump", ""}},
     {"jump has no key now: give it one in [keys]"}},
    {"ListAnyCaseAndSpaces",
     {{"left", " a ,Keypad 4", ""}, {"quit", "left shift", ""}},
     {{SDL_SCANCODE_A, kKeyLeft},
      {SDL_SCANCODE_KP_4, kKeyLeft},
      {SDL_SCANCODE_LEFT, 0},
      {SDL_SCANCODE_LSHIFT, kKeyEscape}},
     {{"left", "A, Keypad 4"}, {"quit", "Escape, Left Shift"}}},
    // Escape always quits: quit may name it, and gets more keys beside it.
    {"QuitKeepsEscape", {{"quit", "Escape, Q", ""}}, {{SDL_SCANCODE_Q, kKeyEscape}}, {{"quit", "Escape, Q"}}},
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
      {SDL_SCANCODE_BACKSPACE, kKeyEscape},
      {SDL_SCANCODE_UP, 0},
      {SDL_SCANCODE_DOWN, 0},
      {SDL_SCANCODE_LEFT, 0},
      {SDL_SCANCODE_RIGHT, 0},
      {SDL_SCANCODE_SPACE, 0},
      {SDL_SCANCODE_S, 0},
      {SDL_SCANCODE_K, 0},
      {SDL_SCANCODE_R, 0}},
     {{"title", "T"}, {"quit", "Escape, Backspace"}}},
    {"UnknownKeyLeavesTheRestOfItsList",
     {{"jump", "Zed, Z", "unknown key \"Zed\""}},
     {{SDL_SCANCODE_Z, kKeySpace}, {SDL_SCANCODE_SPACE, 0}},
     {{"jump", "Z"}}},
    // An entry none of whose keys could be bound leaves its action's own key.
    {"NothingBoundKeepsTheDefault", {{"jump", "Zed", "unknown key \"Zed\""}}, {}, {{"jump", "Space"}}},
    {"UnknownAction",
     {{"fire", "Z", "unknown action \"fire\" (actions: up down left right jump super beam title quit)"}},
     {},
     {}},
    // A key bound twice, to two actions or twice to one: the first binding stands.
    {"BoundTwice",
     {{"jump", "Z", ""},
      {"beam", "z", "Z is bound already, to jump"},
      {"jump", "Z", "Z is bound already, to jump"},
      {"left", "X, x", "X is bound already, to left"}},
     {{SDL_SCANCODE_Z, kKeySpace},
      {SDL_SCANCODE_SPACE, 0},
      {SDL_SCANCODE_X, kKeyLeft},
      {SDL_SCANCODE_LEFT, 0}},
     {{"jump", "Z"}, {"beam", "K"}, {"left", "X"}}},
    {"ADefaultKeyTwice",
     {{"down", "S", ""}, {"super", "S", "S is bound already, to down"}},
     {{SDL_SCANCODE_S, kKeyDown}, {SDL_SCANCODE_DOWN, 0}},
     {{"super", ""}},
     {kSuperUnkeyed}},
    {"TheProgramsOwnKeys",
     {{"jump", "P", "P keeps its own meaning and cannot be bound"},
      {"jump", "M", "M keeps its own meaning and cannot be bound"},
      {"jump", "F11", "F11 keeps its own meaning and cannot be bound"},
      {"jump", "F12", "F12 keeps its own meaning and cannot be bound"},
      {"jump", "Escape", "Escape keeps its own meaning and cannot be bound"}},
     {},
     {{"jump", "Space"}}},
    // Backspace rewinds unless the player gives it to an action: then it plays that action.
    {"TheRewindsKey",
     {{"jump", "Backspace", ""}},
     {{SDL_SCANCODE_BACKSPACE, kKeySpace}, {SDL_SCANCODE_SPACE, 0}},
     {{"jump", "Backspace"}}},
    {"EmptyName",
     {{"jump", "Z,,X", "an empty key name (keys are separated by commas)"}},
     {{SDL_SCANCODE_Z, kKeySpace}, {SDL_SCANCODE_X, kKeySpace}, {SDL_SCANCODE_SPACE, 0}},
     {{"jump", "Z, X"}}},
};

class KeyBindingsTest : public testing::TestWithParam<BindingCase> {};

TEST_P(KeyBindingsTest, BindsOrNamesTheFault) {
  const BindingCase& c = GetParam();
  KeyBindings bindings;
  for (const Entry& e : c.entries)
    EXPECT_EQ(bindings.Bind(e.action, e.keys), e.problem) << e.action << " = " << e.keys;
  std::map<int, int> plays;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    if (bindings.CodeOf(scancode) != DirectInputCode(scancode)) plays[scancode] = bindings.CodeOf(scancode);
  }
  EXPECT_EQ(plays, c.plays);
  const std::map<std::string, std::string> inUse = bindings.KeysInUse();
  EXPECT_EQ(inUse.size(), std::size(kActions));
  for (const auto& [action, keys] : c.inUse) EXPECT_EQ(inUse.at(action), keys) << action;
  EXPECT_EQ(bindings.Unkeyed(), c.unkeyed);
}

INSTANTIATE_TEST_SUITE_P(Entries, KeyBindingsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

// Of every key SDL names, exactly the window's own keys that act alone and Escape keep their meaning;
// Enter and F4, which the window reads only with Alt, are free alone, and so are the game's own keys and
// the keys that give way to the player's (the rewind's, the watching's).
TEST(KeyBindings, ExactlyTheWindowsKeysAndEscapeKeepTheirMeaning) {
  std::set<std::string> expected = {"Escape"};
  std::string reserved;
  for (const WindowKey& k : kWindowKeys) {
    if (k.withAlt || GivesWayToBoundKeys(k.command)) continue;
    expected.insert(SDL_GetScancodeName(k.key.scancode));
    reserved += SDL_GetScancodeName(k.key.scancode) + std::string(", ");
  }
  for (const char* key : {"P", "M", "F1", "F11", "F12"}) EXPECT_EQ(expected.count(key), 1u) << key;
  std::set<std::string> kept;
  for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    if (name.empty()) continue;
    KeyBindings bindings;
    if (bindings.Bind("jump", name) == name + " keeps its own meaning and cannot be bound") kept.insert(name);
  }
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(KeyBindings::Reserved(), reserved + "Escape");
  KeyBindings bindings;
  EXPECT_EQ(bindings.Bind("jump", "Return, Keypad Enter, F4, Space, S, K, R, Up"), "");
  EXPECT_EQ(bindings.Bind("beam", "Backspace, J, L, Home, End, ., -, =, Keypad -, Keypad +"), "");
}

// Without a [keys] section every key plays its own code, and every action has its own key.
TEST(KeyBindings, NoneBoundIsTheKeyboardAsItIs) {
  const KeyBindings none;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    EXPECT_EQ(none.CodeOf(scancode), DirectInputCode(scancode)) << scancode;
  for (const Action& a : kActions)
    EXPECT_EQ(none.KeysInUse().at(std::string(a.name)), SDL_GetScancodeName(a.key.scancode));
  EXPECT_TRUE(none.Unkeyed().empty());
}

}  // namespace
}  // namespace kit
