#include "kit/input/gamepads.h"

#include <SDL.h>

#include <string>

#include "kit/kit.h"
#include "kit/warn.h"

namespace kit {
namespace {

struct ButtonKey {
  SDL_GameControllerButton button;
  int key;  // the DirectInput code it stands for
};

// Each button stands for a key of the keyboard, so a pad reads exactly as those keys do.
constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight},
    {SDL_CONTROLLER_BUTTON_A, kKeySpace},
    {SDL_CONTROLLER_BUTTON_START, kKeySpace},
    {SDL_CONTROLLER_BUTTON_B, kKeyR},
    {SDL_CONTROLLER_BUTTON_X, kKeyK},
    {SDL_CONTROLLER_BUTTON_Y, kKeyS},
    {SDL_CONTROLLER_BUTTON_BACK, kKeyEscape},
};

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
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

KeyLatch::Codes Gamepads::Held(const Pad& pad) {
  KeyLatch::Codes held;
  for (const ButtonKey& b : kButtons) {
    if (pad.buttons[b.button]) held.set(b.key);
  }
  if (pad.stickX < -kStickDeadZone) held.set(kKeyLeft);
  if (pad.stickX > kStickDeadZone) held.set(kKeyRight);
  if (pad.stickY < -kStickDeadZone) held.set(kKeyUp);
  if (pad.stickY > kStickDeadZone) held.set(kKeyDown);
  return held;
}

bool Gamepads::Handle(const SDL_Event& event, KeyLatch& keys) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here; the pad is known by its instance id from now on.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (pads_.count(id) != 0) {
        SDL_GameControllerClose(controller);  // announced twice: it is open already
      } else {
        pads_[id].controller = controller;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto pad = pads_.find(event.cdevice.which);
      if (pad != pads_.end()) {
        SDL_GameControllerClose(pad->second.controller);
        pads_.erase(pad);
      }
      keys.Forget(event.cdevice.which);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = pads_.find(event.cbutton.which);
      if (pad == pads_.end() || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      pad->second.buttons[event.cbutton.button] = event.cbutton.state == SDL_PRESSED;
      keys.SetHeld(pad->first, Held(pad->second));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = pads_.find(event.caxis.which);
      if (pad == pads_.end()) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->second.stickX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->second.stickY = event.caxis.value;
      keys.SetHeld(pad->first, Held(pad->second));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kit
