#include "kit/web/touch_controls.h"

#include <array>

#include "kit/kit.h"

namespace kit {

KeyLatch::Codes TouchCodes(int bits) {
  static constexpr std::array<int, 8> kKeys = {kKeyUp,    kKeyDown, kKeyLeft, kKeyRight,
                                               kKeySpace, kKeyS,    kKeyK,    kKeyR};
  KeyLatch::Codes held;
  for (size_t bit = 0; bit < kKeys.size(); ++bit) {
    if (bits & (1 << bit)) held.set(static_cast<size_t>(kKeys[bit]));
  }
  return held;
}

}  // namespace kit
