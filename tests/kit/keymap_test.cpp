/*
 * Checks the way from an SDL scancode to the byte that a keyboard read shows. The first tests
 * compare the scancode lookup with literal codes and with its own entries. The rest drive
 * KeyLatch, which gathers presses from the keyboard and from numbered sources between reads and
 * fills 256 bytes, one per code. A latch case is a small script: the letters of a period become
 * calls on the latch, then one Read is compared with the expected value. The periods of a case
 * share one latch, because what is held carries over to the next read.
 */
#include "kit/input/keymap.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kit {
namespace {

struct KeyCase {
  // Used as the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  int sdl;
  int directInput;
};

// The keys the game reads, and a few from each part of the keyboard.
const KeyCase kKeys[] = {
    {"Escape", SDL_SCANCODE_ESCAPE, 1},
    {"R", SDL_SCANCODE_R, 19},
    {"S", SDL_SCANCODE_S, 31},
    {"K", SDL_SCANCODE_K, 37},
    {"Space", SDL_SCANCODE_SPACE, 57},
    {"Up", SDL_SCANCODE_UP, 200},
    {"Left", SDL_SCANCODE_LEFT, 203},
    {"Right", SDL_SCANCODE_RIGHT, 205},
    {"Down", SDL_SCANCODE_DOWN, 208},
    {"A", SDL_SCANCODE_A, 0x1E},
    {"Z", SDL_SCANCODE_Z, 0x2C},
    {"Digit1", SDL_SCANCODE_1, 0x02},
    {"Digit0", SDL_SCANCODE_0, 0x0B},
    {"F1", SDL_SCANCODE_F1, 0x3B},
    {"F11", SDL_SCANCODE_F11, 0x57},
    {"LShift", SDL_SCANCODE_LSHIFT, 0x2A},
    {"RCtrl", SDL_SCANCODE_RCTRL, 0x9D},
    {"RAlt", SDL_SCANCODE_RALT, 0xB8},
    {"Keypad7", SDL_SCANCODE_KP_7, 0x47},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, 0x9C},
    {"Delete", SDL_SCANCODE_DELETE, 0xD3},
};

class KeymapTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeymapTest, MapsToDirectInput) { EXPECT_EQ(DirectInputCode(GetParam().sdl), GetParam().directInput); }

INSTANTIATE_TEST_SUITE_P(Keys, KeymapTest, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(Keymap, EveryKeyHasItsOwnCode) {
  std::set<int> sdl;
  std::set<int> directInput;
  for (const KeymapEntry& e : KeymapEntries()) {
    // insert() gives false in second for a value already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(sdl.insert(e.sdlScancode).second) << "SDL scancode listed twice: " << e.sdlScancode;
    EXPECT_TRUE(directInput.insert(e.directInput).second) << "code used twice: " << int{e.directInput};
    EXPECT_NE(e.directInput, 0);
    EXPECT_EQ(DirectInputCode(e.sdlScancode), e.directInput);
  }
}

TEST(Keymap, KeysWithoutACodeAndBadScancodesGiveZero) {
  for (int scancode :
       {static_cast<int>(SDL_SCANCODE_UNKNOWN), -1, static_cast<int>(SDL_NUM_SCANCODES), 100000}) {
    EXPECT_EQ(DirectInputCode(scancode), 0) << scancode;
  }
}

// A sequence of key events between reads, and what each read must show for one key.
struct LatchCase {
  const char* name;
  // Per read, the events before it: the keyboard's 'd' down, 'r' repeat, 'u' up; pad 1 'a' holds, 'b'
  // lets go, 'g' is unplugged; pad 2 'c' holds, 'e' lets go.
  std::vector<std::vector<char>> periods;
  // reads[i] is the key's byte after the events of periods[i], so both lists need the same length.
  std::vector<int> reads;
};

// In KeyAndPadOnOneCodeHoldItTogether the key goes up in the second period but pad 1 still holds,
// so it reads 1; once the pad lets go it reads 0. In PressedAgainAfterARead the key is up by the
// second read, yet the new press since the first read still gives 1.
const LatchCase kLatchCases[] = {
    {"TapBetweenReadsReadsOnce", {{'d', 'u'}, {}}, {1, 0}},
    {"HeldReadsOneEveryTime", {{'d'}, {}, {'r', 'r'}}, {1, 1, 1}},
    {"ReleasedAfterARead", {{'d'}, {'u'}}, {1, 0}},
    {"RepeatsAfterReleaseChangeNothing", {{'d', 'u'}, {}, {'u'}}, {1, 0, 0}},
    {"TwoTapsInOnePeriodReadOnce", {{'d', 'u', 'd', 'u'}, {}}, {1, 0}},
    {"PressedAgainAfterARead", {{'d'}, {'u', 'd', 'u'}, {}}, {1, 1, 0}},
    {"RepeatWhileHeldIsNoNewPress", {{'d'}, {'r', 'u'}}, {1, 0}},
    {"PadTapBetweenReadsReadsOnce", {{'a', 'b'}, {}}, {1, 0}},
    {"KeyAndPadOnOneCodeHoldItTogether", {{'d', 'a'}, {'u'}, {'b'}, {'a', 'd', 'b'}, {'u'}}, {1, 1, 0, 1, 0}},
    {"TwoPadsHoldItTogether", {{'a', 'c'}, {'b'}, {'e'}}, {1, 1, 0}},
    {"PadUnpluggedWhileHeld", {{'a'}, {'g'}, {}}, {1, 0, 0}},
    {"PadStillHoldingIsNoNewPress", {{'a'}, {'a'}, {'a', 'b'}}, {1, 1, 0}},
};

class KeyLatchTest : public testing::TestWithParam<LatchCase> {};

TEST_P(KeyLatchTest, ReadsAsExpected) {
  constexpr int kSpace = 57;
  KeyLatch latch;
  // Left uninitialized, so the checks below count on Read writing these bytes itself, zeros
  // included.
  unsigned char keys[256];
  const LatchCase& c = GetParam();
  // An ASSERT leaves the test at once, before the loop could index past the end of reads.
  ASSERT_EQ(c.periods.size(), c.reads.size());
  for (size_t i = 0; i < c.periods.size(); ++i) {
    KeyLatch::Codes space;
    space.set(kSpace);
    for (char e : c.periods[i]) {
      switch (e) {
        case 'u':
          latch.KeyUp(kSpace);
          break;
        case 'd':
        case 'r':
          latch.KeyDown(kSpace, e == 'r');
          break;
        case 'a':
          // SetHeld states all that the source holds now, not a change: repeating the same set is
          // no new press, and an empty set lets go.
          latch.SetHeld(1, space);
          break;
        case 'b':
          latch.SetHeld(1, {});
          break;
        case 'g':
          latch.Forget(1);
          break;
        case 'c':
          latch.SetHeld(2, space);
          break;
        case 'e':
          latch.SetHeld(2, {});
          break;
        default:
          // FAIL returns from the whole test body, so a mistyped letter in a case cannot pass as
          // no event.
          FAIL() << "unknown event " << e;
      }
    }
    latch.Read(keys);
    EXPECT_EQ(keys[kSpace], c.reads[i]) << "read " << i;
    EXPECT_EQ(keys[kSpace + 1], 0) << "a neighbour moved, read " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Events, KeyLatchTest, testing::ValuesIn(kLatchCases),
                         [](const testing::TestParamInfo<LatchCase>& info) { return info.param.name; });

// Nothing is read before Reset, so it has three kinds of state to clear: 200 still down, 31 tapped
// but not yet read, and 57 held by source 7.
TEST(KeyLatch, KeysWithoutACodeAreIgnoredAndResetForgetsEverySource) {
  KeyLatch latch;
  unsigned char keys[256];
  latch.KeyDown(0, false);  // a key the map does not know
  latch.KeyDown(200, false);
  latch.KeyDown(31, false);
  latch.KeyUp(31);
  KeyLatch::Codes pad;
  pad.set(0).set(57);  // code 0 is no key
  latch.SetHeld(7, pad);
  latch.Reset();
  latch.Read(keys);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], 0) << i;
}

}  // namespace
}  // namespace kit
