// The keys of the game's actions as the player sets them, in the [keys] section of the settings:
//
//   [keys]
//   up = W
//   left = A
//   down = S
//   right = D
//   super = Q
//
// An action named there takes exactly the keys given, and its own key goes unless it is among them; an
// action not named keeps its own key, unless the player gave that key to another action (the key the
// player gave wins). A bound key plays its action's key in the Key snapshot, and a key that lost its action
// plays nothing, so the game, the recording and the trace see the game's keys only. Every other key plays
// itself, as ever. Keys are named as SDL names them (SDL_GetScancodeName, any case). The actions and their
// names are kit/input/actions.h's. The window's own keys that act without Alt (P, M, F11, F12) and Escape
// cannot be bound: Escape always quits, whatever else quit is given. Backspace (rewind) and the watching's
// keys (J, L, Home, End, Period, Minus, Equals) can: given to an action, a key plays that action and acts
// on the rewind or the watching no more.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class KeyBindings {
 public:
  // Binds each key of `keys` (names separated by commas) to `action`. Empty when all were bound; else
  // one phrase naming the first that was not (an unknown action binds none; a bad key in a list leaves
  // the others bound; a key bound already stays where it was first bound). An action none of whose keys
  // could be bound keeps its own key. Escape given to quit is no fault: quit has it anyway.
  std::string Bind(std::string_view action, std::string_view keys);

  // The DirectInput code the key with this SDL scancode plays: its action's code for a key that has an
  // action, 0 for an action's own key that lost its action, and its own code for every other key.
  int CodeOf(int sdlScancode) const;
  // Whether the player gave the key with this SDL scancode to an action.
  bool Binds(int sdlScancode) const;
  // Each action's name with the keys that play it, as SDL names them ("up" -> "W, Up"): the keys the
  // player gave, in their order, else the action's own; quit's Escape first. Empty for an action that
  // has no key.
  std::map<std::string, std::string> KeysInUse() const;
  // One phrase for each action that the player's keys left without any ("super has no key now: give it
  // one in [keys]"); none when every action has a key.
  std::vector<std::string> Unkeyed() const;
  // The keys that cannot be bound, as SDL names them: "P, M, F11, F12, Escape".
  static std::string Reserved();

  bool operator==(const KeyBindings&) const = default;

 private:
  struct Bound {
    int scancode;
    int code;  // the action's, in the Key snapshot
    bool operator==(const Bound&) const = default;
  };
  // The keys of `code`'s action as they play now, as SDL scancodes.
  std::vector<int> KeysOf(int code) const;

  std::vector<Bound> bound_;  // the keys the player gave, in their order; one key at most once
};

}  // namespace kit
