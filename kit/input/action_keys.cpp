#include "kit/input/action_keys.h"

#include <SDL_keyboard.h>

namespace kit {

std::vector<SDL_Scancode> KeysOfAction(const Action& action, const KeyBindings& bindings) {
  std::vector<SDL_Scancode> keys;
  const int ownBinding = bindings.CodeOf(action.key.scancode);
  if (ownBinding == 0 || ownBinding == action.code) keys.push_back(action.key.scancode);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    if (scancode != action.key.scancode && bindings.CodeOf(scancode) == action.code) {
      keys.push_back(static_cast<SDL_Scancode>(scancode));
    }
  }
  return keys;
}

std::string KeyName(SDL_Scancode scancode) { return SDL_GetScancodeName(scancode); }

std::string PadButtonName(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "A";
    case SDL_CONTROLLER_BUTTON_B:
      return "B";
    case SDL_CONTROLLER_BUTTON_X:
      return "X";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Y";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Back";
    case SDL_CONTROLLER_BUTTON_START:
      return "Start";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "D-pad \u2191";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "D-pad \u2193";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "D-pad \u2190";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "D-pad \u2192";
    default: {
      const char* name = SDL_GameControllerGetStringForButton(button);
      return name ? name : "?";
    }
  }
}

}  // namespace kit
