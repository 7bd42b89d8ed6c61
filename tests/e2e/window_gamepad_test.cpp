// Gamepads in the real window, without a pad: SDL's virtual joystick stands in for one. Runs on a
// virtual display of its own (tests/e2e/under_xvfb.sh). SDL loses a press and a release that meet no
// event pump between them, so each press here is pumped before its release.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "kit/input/gamepads.h"
#include "kit/input/key_latch.h"
#include "kit/kit.h"

namespace kit {
namespace {

// Common ground for the tests: Button, Axis and Key only hand input to SDL, Pump lets the kit take
// it in, and Read gives the resulting key codes. A test that expects a change to show has to keep
// that order. The helpers that use ASSERT return void because gtest allows a fatal assertion only
// there, and such a failure leaves the helper but not the test that called it.
class WindowGamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(KitInit(), 0);
    ASSERT_EQ(SelectDrawTarget(kBackBuffer), 0);
    Frame();
  }
  void TearDown() override {
    for (int index : attached_) SDL_JoystickDetachVirtual(index);
    KitEnd();
  }

  // Plugs in a pad whose buttons and axes are the game controller's own, in order.
  SDL_Joystick* Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button, from bit 0 up: three buttons would give (1 << 3) - 1 = 7, binary
    // 111. The mask tells SDL which controller buttons the pad really has.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Yokero test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached_.push_back(index);
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    // Takes in the arrival of the pad, so that the caller's first press comes from a pad the kit
    // already knows.
    Pump();
    return joystick;
  }
  void Detach(SDL_Joystick* joystick) {
    // Taken before the close, after which the joystick pointer is no longer valid. Device indexes
    // can shift as pads come and go, while the instance id stays with its pad, so the search below
    // goes by id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (size_t i = 0; i < attached_.size(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(attached_[i]) == id) {
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(attached_[i]);
        attached_.erase(attached_.begin() + static_cast<ptrdiff_t>(i));
        return;
      }
    }
    ADD_FAILURE() << "no such pad";
  }
  // Sets the virtual pad's state only; SDL turns it into a button event when it next updates its
  // joysticks.
  static void Button(SDL_Joystick* pad, SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED), 0)
        << SDL_GetError();
  }
  // The value must lie in -32768 to 32767, as the cast would change one outside it.
  static void Axis(SDL_Joystick* pad, SDL_GameControllerAxis axis, int value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(value)), 0) << SDL_GetError();
  }
  // Puts a key event straight into SDL's queue. That does not change SDL's own keyboard state, so
  // only code that handles the events sees the key. SDL_PushEvent gives 1 when the event was
  // queued, 0 when a filter dropped it and a negative number on failure, hence the exact
  // comparison.
  static void Key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void Pump() { ASSERT_EQ(PumpMessages(), 0); }
  // The keys the next read gives.
  std::vector<unsigned char> Read() {
    // One byte for each key code. Reading does not call Pump here, so a test can read twice on the
    // same input and tell a short press from a held one.
    std::vector<unsigned char> keys(256);
    EXPECT_EQ(ReadKeyboard(keys.data()), 0);
    return keys;
  }
  // One evaluation of the Frame protocol, as the game makes it.
  void Frame() {
    unsigned char keys[256];
    ASSERT_EQ(PresentFrame(), 0);
    Pump();
    ASSERT_EQ(ClearFrame(), 0);
    ASSERT_EQ(ReadKeyboard(keys), 0);
  }

  std::vector<int> attached_;
};

// The name becomes the end of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
struct ButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  int code;
};

const ButtonCase kButtons[] = {
    {"ASpace", SDL_CONTROLLER_BUTTON_A, kKeySpace},
    {"StartSpace", SDL_CONTROLLER_BUTTON_START, kKeySpace},
    {"BR", SDL_CONTROLLER_BUTTON_B, kKeyR},
    {"XK", SDL_CONTROLLER_BUTTON_X, kKeyK},
    {"YS", SDL_CONTROLLER_BUTTON_Y, kKeyS},
    {"BackEscape", SDL_CONTROLLER_BUTTON_BACK, kKeyEscape},
    {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},
    {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown},
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight},
};

class WindowGamepadButtonTest : public WindowGamepadTest, public testing::WithParamInterface<ButtonCase> {};

// The first read must report the press although the button is already up by then, and the second
// must have forgotten it. All 256 codes are compared, so a button that also set some other code
// would fail.
TEST_P(WindowGamepadButtonTest, APressShorterThanAFrameReadsOnce) {
  SDL_Joystick* pad = Attach();
  Button(pad, GetParam().button, true);
  Pump();
  Button(pad, GetParam().button, false);
  const auto first = Read();
  const auto second = Read();
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(first[code], code == GetParam().code ? 1 : 0) << "code " << code;
    EXPECT_EQ(second[code], 0) << "code " << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, WindowGamepadButtonTest, testing::ValuesIn(kButtons),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// Two sources hold one code, and it may fall to 0 only when both have let go.
TEST_F(WindowGamepadTest, AKeyAndAButtonHoldOneCodeTogether) {
  SDL_Joystick* pad = Attach();
  const int space = kKeySpace;
  Button(pad, SDL_CONTROLLER_BUTTON_A, true);
  Key(SDL_SCANCODE_SPACE, true);
  Pump();
  EXPECT_EQ(Read()[space], 1);
  Button(pad, SDL_CONTROLLER_BUTTON_A, false);
  Pump();
  // The read before this one has used up both presses, so this 1 can only come from the key still
  // being down.
  EXPECT_EQ(Read()[space], 1) << "the key still holds Space";
  // The button takes over from the key within one pump, so the release must not wipe out the other
  // source's hold.
  Button(pad, SDL_CONTROLLER_BUTTON_A, true);
  Key(SDL_SCANCODE_SPACE, false);
  Pump();
  EXPECT_EQ(Read()[space], 1) << "the button holds Space again";
  Button(pad, SDL_CONTROLLER_BUTTON_A, false);
  Pump();
  EXPECT_EQ(Read()[space], 0);
}

TEST_F(WindowGamepadTest, TheStickCountsPastItsDeadZone) {
  SDL_Joystick* pad = Attach();
  const int left = kKeyLeft;
  const int right = kKeyRight;
  const int down = kKeyDown;
  struct Lean {
    SDL_GameControllerAxis axis;
    int value;
    int code;  // the code that reads 1 (0: none of the arrows)
  };
  // The rows run in order on one pad and each axis keeps its last value. The second row must
  // therefore let go of the left lean made by the first, and the fourth centres the X axis before
  // the Y rows begin.
  const Lean leans[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -20000, left},
      {SDL_CONTROLLER_AXIS_LEFTX, -kStickDeadZone + 500, 0},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, right},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, 0},
      {SDL_CONTROLLER_AXIS_LEFTY, kStickDeadZone + 500, down},
      {SDL_CONTROLLER_AXIS_LEFTY, 5000, 0},
      {SDL_CONTROLLER_AXIS_RIGHTX, -32768, 0},  // the right stick steers nothing
  };
  for (const Lean& lean : leans) {
    Axis(pad, lean.axis, lean.value);
    Pump();
    Read();  // a lean is a press: read once to let the latch forget it
    const auto keys = Read();
    // All four arrows are compared, so the first row wants 1 for left and 0 for right, down and
    // up.
    for (int code : {left, right, down, static_cast<int>(kKeyUp)}) {
      EXPECT_EQ(keys[code], code == lean.code ? 1 : 0) << "axis " << lean.axis << " at " << lean.value;
    }
  }
}

TEST_F(WindowGamepadTest, UnpluggedWhileHeldLetsGo) {
  SDL_Joystick* pad = Attach();
  const int right = kKeyRight;
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Pump();
  EXPECT_EQ(Read()[right], 1);
  // The first read could be the remembered press; this second one proves that the button counts as
  // held before the pad goes.
  EXPECT_EQ(Read()[right], 1);
  // The button is never released, so letting go of the code is left to the unplugging alone.
  Detach(pad);
  Pump();
  EXPECT_EQ(Read()[right], 0);
}

TEST_F(WindowGamepadTest, SeveralPadsAllSteer) {
  SDL_Joystick* first = Attach();
  SDL_Joystick* second = Attach();
  const int right = kKeyRight;
  const int up = kKeyUp;
  Button(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Axis(second, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Pump();
  // Uses up the presses, so that the next read shows only what the two pads still hold.
  Read();
  auto keys = Read();
  EXPECT_EQ(keys[right], 1);
  EXPECT_EQ(keys[up], 1);
  // Only the first pad lets go: its right must end while the second pad's up stays.
  Button(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  Pump();
  keys = Read();
  EXPECT_EQ(keys[right], 0);
  EXPECT_EQ(keys[up], 1);
  // The same code from the D-pad and the stick of one pad: letting go of one keeps it held.
  Button(second, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Pump();
  Axis(second, SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pump();
  EXPECT_EQ(Read()[up], 1);
}

}  // namespace
}  // namespace kit
