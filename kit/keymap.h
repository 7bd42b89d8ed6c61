// The keyboard as the game reads it: DirectInput scan codes, and a snapshot that never loses a tap.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kit {

struct KeymapEntry {
  int sdlScancode;
  uint8_t directInput;
};

// Every SDL scancode the game can see, with its DirectInput scan code.
std::span<const KeymapEntry> KeymapEntries();
// The DirectInput scan code of an SDL scancode; 0 for a key without one (or out of range).
int DirectInputCode(int sdlScancode);

// The Key snapshot built from key events. An entry reads 1 when the key is down now or when a key-down
// (not a repeat) arrived since the previous read: a tap shorter than a frame is never lost, while a key
// pressed before the previous read and released since reads 0.
class KeyLatch {
 public:
  void KeyDown(int directInput, bool repeat);
  void KeyUp(int directInput);
  // Fills `keys` and starts a new "since the previous read" period.
  void Read(unsigned char keys[256]);
  // Forgets every key (a new window).
  void Reset();

 private:
  std::array<bool, 256> down_{};
  std::array<bool, 256> pressedSinceRead_{};
};

}  // namespace kit
