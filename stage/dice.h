// The time-seeded dice behind every random step: the generator is seeded afresh from the calendar second,
// so every roll of one kind made within one second gives the same row.
#pragma once

#include <cstdint>

// The roll for a given seed: throw away `discards` outputs and return the next one modulo `modulus`.
int RollDiceFromSeed(uint32_t seed, int discards, int modulus);
// The roll for the calendar second now (its low 32 bits are the seed).
int RollDice(int discards, int modulus);
