/*
 * Checks the dice roll against fixed generator outputs for two seeds, first unreduced and then
 * reduced by the two moduli, and checks that a roll depends on its arguments alone.
 */
#include "game/stage/dice.h"

#include <gtest/gtest.h>

namespace {

struct SeedCase {
  uint32_t seed;
  int outputs[6];
  // The roll is output k, counted from 0, modulo m: for seed 1, 19169 % 9 = 8 here and 15724 % 15
  // = 4 below.
  int firstPhase;   // k 4, m 9
  int secondPhase;  // k 5, m 15
};

constexpr SeedCase kSeedCases[] = {
    {1, {41, 18467, 6334, 26500, 19169, 15724}, 8, 4},
    {0, {38, 7719, 21238, 2437, 8855, 11797}, 8, 7},
};

TEST(DiceTest, OutputsAfterSeedingMatchTheGenerator) {
  for (const SeedCase& c : kSeedCases) {
    for (int i = 0; i < 6; ++i) {
      // A modulus above the largest output returns the output itself.
      EXPECT_EQ(RollDiceFromSeed(c.seed, i, 32768), c.outputs[i]) << "seed " << c.seed << " output " << i;
    }
  }
}

TEST(DiceTest, RollsOfBothKinds) {
  for (const SeedCase& c : kSeedCases) {
    EXPECT_EQ(RollDiceFromSeed(c.seed, 4, 9), c.firstPhase) << "seed " << c.seed;
    EXPECT_EQ(RollDiceFromSeed(c.seed, 5, 15), c.secondPhase) << "seed " << c.seed;
  }
}

TEST(DiceTest, EachRollSeedsAfreshSoEarlierRollsLeaveNoTrace) {
  const int first = RollDiceFromSeed(1767225600u, 5, 15);
  RollDiceFromSeed(12345u, 4, 9);
  EXPECT_EQ(RollDiceFromSeed(1767225600u, 5, 15), first);
}

}  // namespace
