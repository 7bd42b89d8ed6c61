// The keys and pad buttons as the player has them now, for whatever lists them to the player: the
// window's help over the frame and `yokero --help`. The keys come from the player's [keys]
// (kit/input/key_bindings.h), the pad buttons and the window's own keys from kit/input/actions.h, so no
// list of them is written a second time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/input/key_bindings.h"

namespace kit {

// One of the game's actions as a list shows it.
struct ActionKeys {
  std::string_view action;  // its name in [keys]
  std::string keys;         // "W, Up"; empty when the player's keys left it none
  std::string pad;          // "A, Start"; "D-pad ↑, left stick"
};
// Every action in the table's order.
std::vector<ActionKeys> ActionKeysAsBound(const KeyBindings& bindings);

// One of the window's own commands and its keys ("fullscreen": "F11, Alt+Return, Alt+Keypad Enter"), in
// the table's order; `desktop` false leaves out what only the desktop's window handles. A key that gives
// way to the player's keys is left out when `bindings` gave it to an action: its command may then have no
// key (empty `keys`).
struct CommandKeys {
  std::string_view command;
  std::string keys;
};
std::vector<CommandKeys> WindowKeysAsNamed(bool desktop = true, const KeyBindings& bindings = {});

// A pad button's short name (an SDL_GameControllerButton; the header leaves SDL to its users): "A",
// "Start", "Back"; the D-pad's arms by their arrow ("D-pad \u2191").
std::string PadButtonName(int button);

}  // namespace kit
