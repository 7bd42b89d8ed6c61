// The page's touch controls, one more source of the Key snapshot, as a pad is: the page reports which of
// its buttons are held (or were pressed since it last reported, so that a tap shorter than a frame
// counts) as bits, in the order of programs/page/site/touch.js's table.
#pragma once

#include "kit/input/key_latch.h"

namespace kit {

// Pads are known by their SDL instance ids, which are never negative.
constexpr int kTouchSource = -1;

// The keys that the buttons `bits` hold: bit 0 Up, 1 Down, 2 Left, 3 Right (the D-pad), 4 Space,
// 5 S, 6 K, 7 R. Other bits hold nothing.
KeyLatch::Codes TouchCodes(int bits);

}  // namespace kit
