/*
 * Merges what several sources hold into one 256-entry snapshot. sources_ keeps each source's
 * current codes, and pressedSinceRead_ gathers new presses until Read joins the two and clears it.
 * Code 0 never reads as held.
 */
#include "kit/input/key_latch.h"

namespace kit {

void KeyLatch::KeyDown(int directInput, bool repeat) {
  if (directInput <= 0 || directInput > 255) return;
  sources_[KeySource::kKeyboard].set(directInput);
  // A repeat says only that the key is still held; it is not a new press.
  if (!repeat) pressedSinceRead_.set(directInput);
}

void KeyLatch::KeyUp(int directInput) {
  if (directInput <= 0 || directInput > 255) return;
  // pressedSinceRead_ stays set, so a tap begun and ended between two reads still shows as 1 once.
  sources_[KeySource::kKeyboard].reset(directInput);
}

void KeyLatch::SetHeld(KeySource source, const Codes& held) {
  Codes& before = sources_[source];
  // Only codes absent before count as presses: going from up to up and jump, jump alone is new.
  Codes pressed = held & ~before;
  pressed.reset(0);  // code 0 is no key
  pressedSinceRead_ |= pressed;
  before = held;
}

// Presses already gathered from the source still show in the next read.
void KeyLatch::Forget(KeySource source) { sources_.erase(source); }

void KeyLatch::Read(unsigned char keys[256]) {
  Codes down = pressedSinceRead_;
  for (const auto& [source, held] : sources_) down |= held;
  down.reset(0);
  for (int i = 0; i < 256; ++i) keys[i] = down.test(i) ? 1 : 0;
  pressedSinceRead_.reset();
}

bool KeyLatch::Reads(int directInput) const {
  if (directInput <= 0 || directInput > 255) return false;
  if (pressedSinceRead_.test(static_cast<size_t>(directInput))) return true;
  for (const auto& [source, held] : sources_) {
    if (held.test(static_cast<size_t>(directInput))) return true;
  }
  return false;
}

void KeyLatch::Reset() {
  sources_.clear();
  pressedSinceRead_.reset();
}

}  // namespace kit
