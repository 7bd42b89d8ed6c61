/*
 * Turns the action and window-key tables, together with the player's bindings, into strings ready
 * to show. Both lists walk their constexpr table, so the table sets the order, and the key names
 * reflect the bindings at the time of the call: a later Bind does not reach a list already made.
 * PadButtonName supplies the button names in the action list.
 */
#include "kit/input/action_keys.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include "kit/input/actions.h"

namespace kit {

std::vector<ActionKeys> ActionKeysAsBound(const KeyBindings& bindings) {
  const auto inUse = bindings.KeysInUse();
  std::vector<ActionKeys> list;
  for (const Action& action : kActions) {
    const auto found = inUse.find(std::string(action.name));
    std::string pad;
    for (SDL_GameControllerButton button : action.buttons) {
      if (button != kNoButton) pad += (pad.empty() ? "" : ", ") + PadButtonName(button);
    }
    if (action.stick != Lean::kNone) pad += (pad.empty() ? "" : ", ") + std::string("left stick");
    list.push_back({action.name, found == inUse.end() ? "" : found->second, pad});
  }
  return list;
}

std::vector<CommandKeys> WindowKeysAsNamed(bool desktop, const KeyBindings& bindings) {
  std::vector<CommandKeys> list;
  for (const WindowKey& k : kWindowKeys) {
    if (!desktop && !OnThePage(k.owner)) continue;
    // A key the player took goes on as an empty string, so its command still gets an entry.
    const bool given = GivesWayToBoundKeys(k.command) && bindings.Binds(k.key.scancode);
    const std::string key =
        given ? "" : (k.withAlt ? "Alt+" : "") + std::string(SDL_GetScancodeName(k.key.scancode));
    // Rows merge by name, not by command, and only with the entry just before, so rows of one name
    // must stand together in the table: J and L become "J, L" under "seek". With J bound to an
    // action the entry starts empty, and L joins it without a comma.
    if (!list.empty() && list.back().command == k.name) {
      list.back().keys += (list.back().keys.empty() || key.empty() ? "" : ", ") + key;
    } else {
      list.push_back({k.name, key});
    }
  }
  return list;
}

std::string PadButtonName(int button) {
  switch (static_cast<SDL_GameControllerButton>(button)) {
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
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
      return name ? name : "?";
    }
  }
}

}  // namespace kit
