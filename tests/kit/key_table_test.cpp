/*
 * Checks the table that turns SDL scancodes into DirectInput codes, from two sides. A
 * parameterized suite compares chosen keys with literal codes, so a wrong pair fails even where
 * the table agrees with itself. A walk over the table then shows that its pairs are one to one and
 * that the lookup returns them, and a last test feeds scancodes that must give 0.
 */
#include "kit/input/key_table.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kit {
namespace {

struct KeyCase {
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
  for (const KeyTableEntry& e : KeyTable()) {
    EXPECT_TRUE(sdl.insert(e.sdlScancode).second) << "SDL scancode listed twice: " << e.sdlScancode;
    EXPECT_TRUE(directInput.insert(e.directInput).second) << "code used twice: " << int{e.directInput};
    // 0 is the lookup's answer for a key without a code, so an entry holding it would look like a
    // missing key.
    EXPECT_NE(e.directInput, 0);
    EXPECT_EQ(DirectInputCode(e.sdlScancode), e.directInput);
  }
}

TEST(Keymap, KeysWithoutACodeAndBadScancodesGiveZero) {
  // The casts give the braced list a single element type, int. -1 and SDL_NUM_SCANCODES lie just
  // outside either end of the scancode range.
  for (int scancode :
       {static_cast<int>(SDL_SCANCODE_UNKNOWN), -1, static_cast<int>(SDL_NUM_SCANCODES), 100000}) {
    EXPECT_EQ(DirectInputCode(scancode), 0) << scancode;
  }
}

}  // namespace
}  // namespace kit
