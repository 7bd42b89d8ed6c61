// The one event pump, without a display: SDL's event queue alone (no video) carries the events a window
// or a page would send, and the pump must turn them into the close, whether the game is active, and
// the Key snapshot.
#include "kit/sdl/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit/kit.h"

namespace kit {
namespace {

SDL_Event Window(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

SDL_Event Key(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

struct PumpCase {
  const char* name;
  std::vector<SDL_Event> events;
  bool closed;
  bool active;
  std::vector<int> keys;  // the Key snapshot's codes read after the events
  std::vector<std::pair<const char*, const char*>> bound = {};  // [keys] entries: action, keys
  bool paused = false;
};

constexpr int kKeyP = 0x19;

const PumpCase kPumpCases[] = {
    {"StartsOpenAndActive", {}, false, true, {}},
    {"FocusLost", {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, false, false, {}},
    {"FocusGainedAgain",
     {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     false,
     true,
     {}},
    {"Hidden", {Window(SDL_WINDOWEVENT_HIDDEN)}, false, false, {}},
    {"ShownAgain", {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)}, false, true, {}},
    {"Minimised", {Window(SDL_WINDOWEVENT_MINIMIZED)}, false, false, {}},
    {"RestoredAgain", {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, false, true, {}},
    // A window shown again but without the focus, or focused while hidden, is still inactive.
    {"ShownWithoutTheFocus",
     {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)},
     false,
     false,
     {}},
    {"FocusedWhileHidden",
     {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     false,
     false,
     {}},
    {"CloseBox", {Window(SDL_WINDOWEVENT_CLOSE)}, true, true, {}},
    {"Quit", {Quit()}, true, true, {}},
    {"ClosedWhileInactive", {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_CLOSE)}, true, false, {}},
    {"KeysHeld",
     {Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_RIGHT, true)},
     false,
     true,
     {kKeySpace, kKeyRight}},
    {"TapBetweenReads",
     {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)},
     false,
     true,
     {kKeyEscape}},
    {"RepeatIsNoPress", {Key(SDL_SCANCODE_K, true, true)}, false, true, {kKeyK}},
    {"KeyWithoutACode", {Key(SDL_SCANCODE_UNKNOWN, true)}, false, true, {}},
    {"KeysWhileInactive",
     {Window(SDL_WINDOWEVENT_FOCUS_LOST), Key(SDL_SCANCODE_S, true)},
     false,
     false,
     {kKeyS}},
    // P pauses (the game is held as while inactive) and P again plays on; P reaches the snapshot too.
    {"PPauses", {Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, false)}, false, false, {kKeyP}, {}, true},
    {"PAgainPlaysOn",
     {Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, false), Key(SDL_SCANCODE_P, true)},
     false,
     true,
     {kKeyP}},
    {"PHeldPausesOnce",
     {Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, true, true)},
     false,
     false,
     {kKeyP},
     {},
     true},
    {"PausedAndFocusedAgain",
     {Window(SDL_WINDOWEVENT_FOCUS_LOST), Key(SDL_SCANCODE_P, true), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     false,
     false,
     {kKeyP},
     {},
     true},
    // A bound key plays its action's key, not its own; two bound to one action hold it together.
    {"BoundKeyPlaysItsAction", {Key(SDL_SCANCODE_Z, true)}, false, true, {kKeySpace}, {{"jump", "Z"}}},
    {"BoundTapIsNotLost",
     {Key(SDL_SCANCODE_Z, true), Key(SDL_SCANCODE_Z, false)},
     false,
     true,
     {kKeySpace},
     {{"jump", "Z"}}},
    {"TwoBoundKeysHoldTogether",
     {Key(SDL_SCANCODE_A, true), Key(SDL_SCANCODE_KP_4, true), Key(SDL_SCANCODE_A, false)},
     false,
     true,
     {kKeyLeft},
     {{"left", "A, Keypad 4"}}},
    {"UnboundKeysAsBefore", {Key(SDL_SCANCODE_X, true)}, false, true, {0x2D}, {{"jump", "Z"}}},
    // An action's own key that the player moved away plays nothing; a default key given to another
    // action plays that action's key.
    {"AKeyThatLostItsActionPlaysNothing", {Key(SDL_SCANCODE_UP, true)}, false, true, {}, {{"up", "W"}}},
    {"ADefaultKeyMoved", {Key(SDL_SCANCODE_S, true)}, false, true, {kKeyDown}, {{"down", "S"}}},
};

class EventPumpTable : public testing::TestWithParam<PumpCase> {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_P(EventPumpTable, ClosedActiveAndKeys) {
  const PumpCase& c = GetParam();
  std::vector<Uint32> hooked;
  EventPump pump([&hooked](const SDL_Event& event) { hooked.push_back(event.type); });
  KeyBindings bindings;
  for (const auto& [action, keys] : c.bound) ASSERT_EQ(bindings.Bind(action, keys), "");
  pump.Bind(bindings);
  pump.Open();
  for (SDL_Event event : c.events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  pump.Poll();
  EXPECT_EQ(pump.Closed(), c.closed);
  EXPECT_EQ(pump.Active(), c.active);
  unsigned char keys[256];
  pump.ReadKeys(keys);
  std::vector<int> down;
  for (int code = 0; code < 256; ++code) {
    if (keys[code]) down.push_back(code);
  }
  EXPECT_EQ(down, c.keys);
  EXPECT_EQ(pump.Paused(), c.paused);
  // The backend's hook saw every event, in order.
  std::vector<Uint32> pushed;
  for (const SDL_Event& event : c.events) pushed.push_back(event.type);
  EXPECT_EQ(hooked, pushed);
  pump.Close();
}

INSTANTIATE_TEST_SUITE_P(Events, EventPumpTable, testing::ValuesIn(kPumpCases),
                         [](const testing::TestParamInfo<PumpCase>& info) { return info.param.name; });

// A new window starts afresh: open, active and with no key held, whatever the last one left.
TEST(EventPump, OpenStartsAfresh) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  EventPump pump;
  pump.Open();
  for (SDL_Event event : {Window(SDL_WINDOWEVENT_HIDDEN), Key(SDL_SCANCODE_UP, true), Quit()}) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  pump.Poll();
  pump.Close();
  pump.Open();
  EXPECT_FALSE(pump.Closed());
  EXPECT_TRUE(pump.Active());
  unsigned char keys[256];
  pump.ReadKeys(keys);
  EXPECT_EQ(keys[kKeyUp], 0);
  pump.Close();
  SDL_Quit();
}

}  // namespace
}  // namespace kit
