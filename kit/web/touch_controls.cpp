#include "kit/web/touch_controls.h"

#include <cstddef>

#include "kit/input/actions.h"

namespace kit {

// The page reports the controls as the bits of an int.
static_assert([] {
  int controls = 0;
  for (const Action& action : kActions) controls += action.touch != Touch::kNone;
  return controls < 31;
}());

KeyLatch::Codes TouchCodes(int bits) {
  KeyLatch::Codes held;
  int bit = 0;
  for (const Action& action : kActions) {
    if (action.touch == Touch::kNone) continue;
    if (bits & (1 << bit)) held.set(static_cast<size_t>(action.code));
    ++bit;
  }
  return held;
}

}  // namespace kit
