// Who holds keys in the Key snapshot, each by an id of its own: the keyboard, the keys the player bound,
// the page's touch controls and every gamepad. Pads come and go by the ids SDL gives them; every id SDL can
// give (any Sint32) has a place of its own in the range above the named sources, so no two sources ever
// share an id, and one letting go never lets go of another's keys.
#pragma once

#include <cstdint>

namespace kit {

enum class KeySource : int64_t {
  kKeyboard,       // the keyboard's keys, each as its own code
  kBoundKeys,      // the keys bound in [keys], each as its action's code
  kTouchControls,  // the page's touch controls
  kFirstPad,       // the pads, from here up
};

// The source of the pad SDL knows by `padId` (its joystick instance id).
constexpr KeySource PadSource(int32_t padId) {
  return static_cast<KeySource>(static_cast<int64_t>(KeySource::kFirstPad) + (int64_t{padId} - INT32_MIN));
}

}  // namespace kit
