/*
 * Translates SDL controller events into the key codes each pad holds. Open starts the subsystem
 * these events come from. Handle keeps every open pad's buttons and stick in pads_ by instance id,
 * and after a button or axis event rebuilds that pad's whole set with Held and passes it to the
 * latch, which works out the new presses. Close lets go of the controllers before the subsystem.
 */
#include "kit/input/gamepads.h"

#include <SDL.h>

#include <string>

#include "kit/input/actions.h"
#include "kit/warn.h"

namespace kit {
namespace {

// SDL's Y axis grows downward, so up is negative. kStickDeadZone works out to 9830 and the
// comparison is strict: 9830 is still centred, 9831 leans. The axes are tested apart, so a
// diagonal can give two actions.
bool Leans(int stickX, int stickY, Lean lean) {
  switch (lean) {
    case Lean::kUp:
      return stickY < -kStickDeadZone;
    case Lean::kDown:
      return stickY > kStickDeadZone;
    case Lean::kLeft:
      return stickX < -kStickDeadZone;
    case Lean::kRight:
      return stickX > kStickDeadZone;
    case Lean::kNone:
      break;
  }
  return false;
}

}  // namespace

void Gamepads::Open() {
  if (open_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    WarnOnce("gamepads",
             std::string("gamepads cannot be used (") + SDL_GetError() + "); playing on the keyboard");
    return;
  }
  open_ = true;
}

void Gamepads::Close() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  // SDL counts subsystem starts, so the quit must match a successful Open; a second Close, as from
  // the destructor, finds nothing left to do.
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

// Each button and each lean of the stick plays its action's key, so a pad reads exactly as the keyboard's
// keys for those actions do.
KeyLatch::Codes Gamepads::Held(const Pad& pad) {
  KeyLatch::Codes held;
  for (const Action& action : kActions) {
    for (SDL_GameControllerButton button : action.buttons) {
      // Several inputs may set one code: with A and Start both down, letting go of A leaves jump
      // held.
      if (button != kNoButton && pad.buttons[button]) held.set(static_cast<size_t>(action.code));
    }
    if (Leans(pad.stickX, pad.stickY, action.stick)) held.set(static_cast<size_t>(action.code));
  }
  return held;
}

bool Gamepads::Handle(const SDL_Event& event, KeyLatch& keys) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here; the pad is known by its instance id from now on.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // Opening a controller that is open already raises SDL's count on it, so the extra close
      // leaves the stored one usable.
      if (pads_.count(id) != 0) {
        SDL_GameControllerClose(controller);  // announced twice: it is open already
      } else {
        pads_[id].controller = controller;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here `which` is the instance id, unlike in the added event.
      const auto pad = pads_.find(event.cdevice.which);
      if (pad != pads_.end()) {
        SDL_GameControllerClose(pad->second.controller);
        pads_.erase(pad);
      }
      keys.Forget(PadSource(event.cdevice.which));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = pads_.find(event.cbutton.which);
      if (pad == pads_.end() || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      pad->second.buttons[event.cbutton.button] = event.cbutton.state == SDL_PRESSED;
      keys.SetHeld(PadSource(pad->first), Held(pad->second));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = pads_.find(event.caxis.which);
      if (pad == pads_.end()) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->second.stickX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->second.stickY = event.caxis.value;
      keys.SetHeld(PadSource(pad->first), Held(pad->second));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kit
