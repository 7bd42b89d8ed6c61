// The Key snapshot, by DirectInput scan code: a latch that never loses a tap.
#pragma once

#include <bitset>
#include <map>

#include "kit/input/key_source.h"

namespace kit {

// The Key snapshot, built from key and gamepad events. An entry reads 1 while any source holds its code
// (kit/input/key_source.h) or when a new press of it arrived since the previous read: a tap shorter than a
// frame is never lost, while a key pressed before the previous read and released since reads 0.
class KeyLatch {
 public:
  using Codes = std::bitset<256>;

  // The keyboard, key by key.
  void KeyDown(int directInput, bool repeat);
  void KeyUp(int directInput);
  // Another source (a gamepad, the bound keys, the touch controls): the codes it holds now. A code it
  // holds that it did not hold before is a new press.
  void SetHeld(KeySource source, const Codes& held);
  // The source is gone (a pad unplugged): it holds nothing any more.
  void Forget(KeySource source);
  // Fills `keys` and starts a new "since the previous read" period.
  void Read(unsigned char keys[256]);
  // Whether the next Read gives `directInput` as 1, without starting a new period.
  bool Reads(int directInput) const;
  // Forgets every key and every source (a new window).
  void Reset();

 private:
  std::map<KeySource, Codes> sources_;
  Codes pressedSinceRead_;
};

}  // namespace kit
