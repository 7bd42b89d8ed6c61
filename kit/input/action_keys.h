// The keys and pad buttons that give each action now: the action's own key, the keys the player bound to
// it in [keys] (kit/input/key_bindings.h), and its pad buttons (kit/input/actions.h). The one place that
// says how bindings and the table's keys combine, for whatever lists them to the player (the window's
// help over the frame).
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <string>
#include <vector>

#include "kit/input/actions.h"
#include "kit/input/key_bindings.h"

namespace kit {

// The keyboard's keys that play `action`'s key now: its own key first (unless a binding gave that key to
// another action), then the bound keys in SDL's scancode order.
std::vector<SDL_Scancode> KeysOfAction(const Action& action, const KeyBindings& bindings);

// A key's name as [keys] writes it ("Space", "Keypad 8").
std::string KeyName(SDL_Scancode scancode);

// A pad button's short name: "A", "Start", "Back"; the D-pad's arms by their arrow ("D-pad \u2191").
std::string PadButtonName(SDL_GameControllerButton button);

}  // namespace kit
