// The keyboard as the game reads it: every SDL scancode with its DirectInput scan code.
#pragma once

#include <cstdint>
#include <span>

namespace kit {

struct KeyTableEntry {
  int sdlScancode;
  uint8_t directInput;
};

// Every SDL scancode the game can see, with its DirectInput scan code.
std::span<const KeyTableEntry> KeyTable();
// The DirectInput scan code of an SDL scancode; 0 for a key without one (or out of range).
int DirectInputCode(int sdlScancode);

}  // namespace kit
