#include "game/stage/dice.h"

#include "kit/kit.h"

namespace {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;

// The generator's one word of state; every roll seeds it before reading it.
uint32_t generatorState = 0;

int NextOutput() {
  generatorState = generatorState * kMultiplier + kIncrement;  // modulo 2^32 by unsigned wrap-around
  return static_cast<int>((generatorState >> 16) & 0x7FFF);
}

}  // namespace

int RollDiceFromSeed(uint32_t seed, int discards, int modulus) {
  generatorState = seed;
  for (int i = 0; i < discards; ++i) NextOutput();
  return NextOutput() % modulus;
}

int RollDice(int discards, int modulus) {
  const auto seed = static_cast<uint32_t>(static_cast<uint64_t>(CalendarSeconds()) & 0xFFFFFFFFu);
  return RollDiceFromSeed(seed, discards, modulus);
}
