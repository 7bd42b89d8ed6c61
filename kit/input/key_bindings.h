// Keys the player adds to the game's actions, in the [keys] section of the settings:
//
//   [keys]
//   jump = Z
//   left = A, Keypad 4
//
// A bound key plays its action's key in the Key snapshot (and not its own), so the game, the recording
// and the trace see the game's keys only. Keys are named as SDL names them (SDL_GetScancodeName, any
// case). The actions and their names are kit/input/actions.h's. The game's own keys keep their actions,
// so none of them can be bound, and nor can the window's own keys that act without Alt (P, M, F11, F12).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kit {

class KeyBindings {
 public:
  // Binds each key of `keys` (names separated by commas) to `action`. Empty when all were bound; else
  // one phrase naming the first that was not (an unknown action binds none; a bad key in a list leaves
  // the others bound).
  std::string Bind(std::string_view action, std::string_view keys);

  // The DirectInput code the key with this SDL scancode plays, or 0 when it is not bound.
  int CodeOf(int sdlScancode) const;
  bool Empty() const { return codes_.empty(); }
  bool operator==(const KeyBindings&) const = default;

 private:
  std::map<int, int> codes_;  // SDL scancode -> DirectInput code
};

}  // namespace kit
