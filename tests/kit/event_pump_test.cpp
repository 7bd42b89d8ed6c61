// The one event pump, without a display: SDL's event queue alone (no video) carries the events a window
// or a page would send, and the pump must turn them into the close, whether the game is active, and
// the Key snapshot.
#include "kit/sdl/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
};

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
