// The Key snapshot, by DirectInput scan code: a latch that never loses a tap.
#pragma once

#include <bitset>
#include <map>

namespace kit {

// The Key snapshot, built from key and gamepad events. An entry reads 1 while any source holds its code
// (the keyboard or any pad) or when a new press of it arrived since the previous read: a tap shorter than a
// frame is never lost, while a key pressed before the previous read and released since reads 0.
class KeyLatch {
 public:
  using Codes = std::bitset<256>;

  // The keyboard.
  void KeyDown(int directInput, bool repeat);
  void KeyUp(int directInput);
  // Another source (a gamepad, by its own id): the codes it holds now. A code it holds that it did not
  // hold before is a new press.
  void SetHeld(int source, const Codes& held);
  // The source is gone (a pad unplugged): it holds nothing any more.
  void Forget(int source);
  // Fills `keys` and starts a new "since the previous read" period.
  void Read(unsigned char keys[256]);
  // Forgets every key and every source (a new window).
  void Reset();

 private:
  Codes keyboard_;
  std::map<int, Codes> sources_;
  Codes pressedSinceRead_;
};

}  // namespace kit
