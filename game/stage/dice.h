// The time-seeded dice behind every random step: the generator is seeded afresh from the calendar second,
// so every roll of one kind made within one second gives the same row.
#pragma once

#include <cstddef>
#include <cstdint>

// The roll for a given seed: throw away `discards` outputs and return the next one modulo `modulus`.
int RollDiceFromSeed(uint32_t seed, int discards, int modulus);
// The roll for the calendar second now (its low 32 bits are the seed).
int RollDice(int discards, int modulus);

// The row of `table` that the roll for the calendar second now picks, the table's size as the modulus.
template <typename Row, size_t N>
const Row& RollRow(const Row (&table)[N], int discards) {
  return table[RollDice(discards, static_cast<int>(N))];
}
