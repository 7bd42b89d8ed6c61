#include "kit/input/key_latch.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace kit {
namespace {

// A sequence of key events between reads, and what each read must show for one key.
struct LatchCase {
  const char* name;
  // Per read, the events before it: the keyboard's 'd' down, 'r' repeat, 'u' up; pad 1 'a' holds, 'b'
  // lets go, 'g' is unplugged; pad 2 'c' holds, 'e' lets go.
  std::vector<std::vector<char>> periods;
  std::vector<int> reads;
};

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
  unsigned char keys[256];
  const LatchCase& c = GetParam();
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
          latch.SetHeld(PadSource(1), space);
          break;
        case 'b':
          latch.SetHeld(PadSource(1), {});
          break;
        case 'g':
          latch.Forget(PadSource(1));
          break;
        case 'c':
          latch.SetHeld(PadSource(2), space);
          break;
        case 'e':
          latch.SetHeld(PadSource(2), {});
          break;
        default:
          FAIL() << "unknown event " << e;
      }
    }
    // What the latch says it will read is what it reads.
    EXPECT_EQ(latch.Reads(kSpace), c.reads[i] == 1) << "before read " << i;
    EXPECT_FALSE(latch.Reads(kSpace + 1));
    latch.Read(keys);
    EXPECT_EQ(keys[kSpace], c.reads[i]) << "read " << i;
    EXPECT_EQ(keys[kSpace + 1], 0) << "a neighbour moved, read " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Events, KeyLatchTest, testing::ValuesIn(kLatchCases),
                         [](const testing::TestParamInfo<LatchCase>& info) { return info.param.name; });

TEST(KeyLatch, KeysWithoutACodeAreIgnoredAndResetForgetsEverySource) {
  KeyLatch latch;
  unsigned char keys[256];
  latch.KeyDown(0, false);  // a key the map does not know
  latch.KeyDown(200, false);
  latch.KeyDown(31, false);
  latch.KeyUp(31);
  KeyLatch::Codes pad;
  pad.set(0).set(57);  // code 0 is no key
  latch.SetHeld(PadSource(7), pad);
  latch.Reset();
  latch.Read(keys);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], 0) << i;
}

// Each source holds its keys apart from every other, whatever id SDL gives a pad: one letting go leaves
// the keys of all the others held.
TEST(KeyLatch, NoTwoSourcesShareAnId) {
  const std::vector<KeySource> sources = {
      KeySource::kKeyboard, KeySource::kBoundKeys, KeySource::kTouchControls,
      PadSource(INT32_MIN), PadSource(-1),         PadSource(0),
      PadSource(1),         PadSource(INT32_MAX),
  };
  for (size_t quiet = 0; quiet < sources.size(); ++quiet) {
    KeyLatch latch;
    unsigned char keys[256];
    for (size_t i = 0; i < sources.size(); ++i) {
      KeyLatch::Codes held;
      held.set(i + 1);
      latch.SetHeld(sources[i], held);
    }
    latch.Read(keys);
    latch.SetHeld(sources[quiet], {});
    latch.Read(keys);
    for (size_t i = 0; i < sources.size(); ++i)
      EXPECT_EQ(keys[i + 1], i == quiet ? 0 : 1) << i << " after " << quiet;
  }
}

}  // namespace
}  // namespace kit
