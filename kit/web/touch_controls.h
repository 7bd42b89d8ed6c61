// The page's touch controls, one more source of the Key snapshot, as a pad is: the page reports which of
// its controls are held (or were pressed since it last reported, so that a tap shorter than a frame
// counts) as bits, one for each action with a touch control, in kit/input/actions.h's order. The page
// makes its controls from the same table (programs/page/site/touch.js reads its actions.js).
#pragma once

#include "kit/input/key_latch.h"

namespace kit {

// The keys that the controls `bits` hold. Other bits hold nothing.
KeyLatch::Codes TouchCodes(int bits);

}  // namespace kit
