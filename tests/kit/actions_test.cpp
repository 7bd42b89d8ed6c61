// The tables of the game's actions and of the window's own keys: every action can be played on the
// keyboard, on a pad and (on the page) by touch, and no key, button or name stands for two things.
#include "kit/input/actions.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/input/action_keys.h"
#include "kit/input/key_bindings.h"
#include "kit/input/key_table.h"
#include "tests/support/test_paths.h"

namespace kit {
namespace {

TEST(Actions, EachHasAKeyAPadButtonAndATouchControl) {
  for (const Action& a : kActions) {
    SCOPED_TRACE(std::string(a.name));
    EXPECT_FALSE(a.name.empty());
    EXPECT_EQ(DirectInputCode(a.key.scancode), a.code) << "the keyboard's key plays another code";
    EXPECT_FALSE(a.key.page.empty());
    EXPECT_NE(a.buttons[0], kNoButton);
    // Quit is the one action without a touch control: the page's player leaves by leaving the page.
    if (a.code == kKeyEscape) {
      EXPECT_EQ(a.touch, Touch::kNone);
    } else {
      EXPECT_NE(a.touch, Touch::kNone);
      EXPECT_FALSE(a.label.empty());
    }
  }
}

// The D-pad places its arms by their names, and the stick leans the same four ways.
TEST(Actions, TheDpadAndTheStickWalk) {
  const std::set<std::pair<std::string_view, Lean>> walks = {
      {"up", Lean::kUp}, {"down", Lean::kDown}, {"left", Lean::kLeft}, {"right", Lean::kRight}};
  std::set<std::pair<std::string_view, Lean>> dpad;
  std::set<std::pair<std::string_view, Lean>> stick;
  for (const Action& a : kActions) {
    if (a.touch == Touch::kDpad) dpad.insert({a.name, a.stick});
    if (a.stick != Lean::kNone) stick.insert({a.name, a.stick});
  }
  EXPECT_EQ(dpad, walks);
  EXPECT_EQ(stick, walks);
}

TEST(Actions, NoNameCodeKeyOrButtonStandsForTwo) {
  std::set<std::string_view> names;
  std::set<int> codes;
  std::set<int> buttons;
  std::set<int> scancodes;
  std::set<std::string_view> pageKeys;
  for (const Action& a : kActions) {
    EXPECT_TRUE(names.insert(a.name).second) << a.name;
    EXPECT_TRUE(codes.insert(a.code).second) << a.name;
    EXPECT_TRUE(scancodes.insert(a.key.scancode).second) << a.name;
    EXPECT_TRUE(pageKeys.insert(a.key.page).second) << a.name;
    for (SDL_GameControllerButton b : a.buttons) {
      if (b == kNoButton) continue;
      EXPECT_TRUE(buttons.insert(b).second) << a.name << " button " << b;
    }
  }
  for (const WindowKey& k : kWindowKeys) {
    EXPECT_TRUE(scancodes.insert(k.key.scancode).second) << k.name << " " << k.key.page;
    EXPECT_TRUE(pageKeys.insert(k.key.page).second) << k.name << " " << k.key.page;
  }
}

// Every window command is handled by one layer, whichever of its keys is pressed.
TEST(WindowKeys, EachCommandHasOneOwner) {
  for (const WindowKey& k : kWindowKeys)
    EXPECT_EQ(k.owner, OwnerOf(k.command)) << k.name << " " << k.key.page;
}

// A press is a command's when its key is one of the command's, with Alt held where the command asks for
// it; a key that acts alone acts whatever else is held.
struct PressCase {
  WindowCommand command;
  SDL_Scancode scancode;
  uint16_t modifiers;
  bool is;
};

const PressCase kPresses[] = {
    {WindowCommand::kPause, SDL_SCANCODE_P, KMOD_NONE, true},
    {WindowCommand::kPause, SDL_SCANCODE_P, KMOD_LCTRL, true},
    {WindowCommand::kPause, SDL_SCANCODE_M, KMOD_NONE, false},
    {WindowCommand::kMute, SDL_SCANCODE_M, KMOD_NONE, true},
    {WindowCommand::kFullscreen, SDL_SCANCODE_F11, KMOD_NONE, true},
    {WindowCommand::kFullscreen, SDL_SCANCODE_F11, KMOD_LALT, true},
    {WindowCommand::kFullscreen, SDL_SCANCODE_RETURN, KMOD_NONE, false},
    {WindowCommand::kFullscreen, SDL_SCANCODE_RETURN, KMOD_LALT, true},
    {WindowCommand::kFullscreen, SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
    {WindowCommand::kFullscreen, SDL_SCANCODE_KP_ENTER, KMOD_LSHIFT, false},
    {WindowCommand::kPicture, SDL_SCANCODE_F12, KMOD_NONE, true},
    {WindowCommand::kPicture, SDL_SCANCODE_F11, KMOD_NONE, false},
    {WindowCommand::kClose, SDL_SCANCODE_F4, KMOD_NONE, false},
    {WindowCommand::kClose, SDL_SCANCODE_F4, KMOD_LALT, true},
    {WindowCommand::kClose, SDL_SCANCODE_F4, KMOD_RALT | KMOD_LCTRL, true},
    {WindowCommand::kClose, SDL_SCANCODE_ESCAPE, KMOD_LALT, false},
    {WindowCommand::kHelp, SDL_SCANCODE_F1, KMOD_NONE, true},
    {WindowCommand::kHelp, SDL_SCANCODE_F2, KMOD_NONE, false},
};

TEST(WindowKeys, APressIsACommandsWithAltWhereItAsks) {
  for (const PressCase& c : kPresses) {
    EXPECT_EQ(IsWindowKey(c.command, c.scancode, c.modifiers), c.is)
        << static_cast<int>(c.command) << " " << SDL_GetScancodeName(c.scancode) << " mod " << c.modifiers;
  }
}

// The manual cannot know a player's settings: its KEYS section lists the keys as the game comes, each
// tagged with its action's name in [keys] ("Space (jump)"), and those must be this table's, every action
// once.
TEST(Actions, TheManualListsEachActionsOwnKey) {
  const std::string path = test_paths::SourceDir() + "/packaging/yokero.6";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const std::string manual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t keys = manual.find("\n.SH KEYS\n");
  ASSERT_NE(keys, std::string::npos) << "no KEYS section in " << path;
  const std::string section = manual.substr(keys, manual.find("\n.SH ", keys + 1) - keys);
  // On a tag line: `.BR Space " (jump); pad: A (south) or Start"`.
  const std::regex tagged(R"re(([A-Za-z0-9]+) " \(([a-z]+)\))re");
  std::multiset<std::pair<std::string, std::string>> listed;
  for (auto it = std::sregex_iterator(section.begin(), section.end(), tagged); it != std::sregex_iterator();
       ++it)
    listed.insert({(*it)[2], (*it)[1]});
  std::multiset<std::pair<std::string, std::string>> expected;
  for (const Action& a : kActions)
    expected.insert({std::string(a.name), SDL_GetScancodeName(a.key.scancode)});
  EXPECT_EQ(listed, expected);
}

// What a list of the keys shows for an action: the keys the player's [keys] give it, else its own, and
// its pad buttons and stick, the window's own keys after them.
struct KeysNowCase {
  const char* action;
  std::vector<std::pair<const char*, const char*>> bound;  // [keys] entries: action, keys
  const char* keys;
  const char* pad;
};

const KeysNowCase kKeysNow[] = {
    {"jump", {}, "Space", "A, Start"},
    {"jump", {{"jump", "Z"}}, "Z", "A, Start"},
    {"jump", {{"jump", "Space, Z"}}, "Space, Z", "A, Start"},
    {"left", {{"left", "Keypad 4, A"}, {"jump", "Z"}}, "Keypad 4, A", "D-pad \u2190, left stick"},
    {"super", {{"down", "S"}}, "", "Y"},
    {"quit", {{"quit", "Q"}}, "Escape, Q", "Back"},
};

TEST(ActionKeys, TheKeysAsBoundAndThePadsButtons) {
  for (const KeysNowCase& c : kKeysNow) {
    KeyBindings bindings;
    for (const auto& [action, keys] : c.bound) ASSERT_EQ(bindings.Bind(action, keys), "");
    const std::vector<ActionKeys> list = ActionKeysAsBound(bindings);
    ASSERT_EQ(list.size(), std::size(kActions));
    const auto row =
        std::find_if(list.begin(), list.end(), [&](const ActionKeys& r) { return r.action == c.action; });
    ASSERT_NE(row, list.end()) << c.action;
    EXPECT_EQ(row->keys, c.keys) << c.action;
    EXPECT_EQ(row->pad, c.pad) << c.action;
  }
  std::vector<std::string> commands;
  for (const CommandKeys& k : WindowKeysAsNamed()) commands.push_back(std::string(k.command) + ": " + k.keys);
  EXPECT_EQ(commands, (std::vector<std::string>{
                          "pause: P", "mute: M", "fullscreen: F11, Alt+Return, Alt+Keypad Enter",
                          "picture: F12", "close: Alt+F4", "help: F1", "rewind: Backspace", "seek: J, L",
                          "ends: Home, End", "step: .", "speed: -, =, Keypad -, Keypad +"}));
  commands.clear();
  for (const CommandKeys& k : WindowKeysAsNamed(false)) commands.push_back(std::string(k.command));
  EXPECT_EQ(commands, (std::vector<std::string>{"pause", "mute", "rewind", "seek", "ends", "step", "speed"}));
  // A key the player gives to an action leaves the command that gives way to it, which may have none left.
  KeyBindings bindings;
  ASSERT_EQ(bindings.Bind("jump", "J, Space"), "");
  ASSERT_EQ(bindings.Bind("beam", "Home, End"), "");
  commands.clear();
  for (const CommandKeys& k : WindowKeysAsNamed(true, bindings)) {
    if (k.command == "seek" || k.command == "ends")
      commands.push_back(std::string(k.command) + ": " + k.keys);
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"seek: L", "ends: "}));
}

// Every pad button of the table has a short name of its own.
TEST(ActionKeys, EveryPadButtonHasAName) {
  std::set<std::string> names;
  for (const Action& a : kActions) {
    for (SDL_GameControllerButton b : a.buttons) {
      if (b == kNoButton) continue;
      EXPECT_TRUE(names.insert(PadButtonName(b)).second) << PadButtonName(b);
    }
  }
  EXPECT_EQ(names.count("?"), 0u);
}

}  // namespace
}  // namespace kit
