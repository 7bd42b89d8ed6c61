// Gamepads, through SDL's game controller interface: any pad SDL knows a mapping for (its own database,
// SDL_GAMECONTROLLERCONFIG, or the file named by SDL_GAMECONTROLLERCONFIG_FILE), plugged and unplugged at
// any time, several at once. Each pad is one more source of the Key snapshot, its buttons and its left
// stick giving the game's actions as kit/input/actions.h says (the D-pad and the stick walk, A and Start
// jump, Back quits).
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>

#include "kit/input/key_latch.h"

namespace kit {

// How far the left stick must lean, of its full travel, before it counts as an arrow key.
constexpr int kStickDeadZone = 32767 * 30 / 100;

class Gamepads {
 public:
  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads() { Close(); }

  // Starts SDL's game controller subsystem; pads already plugged in arrive as events. Without it the game
  // plays on the keyboard alone, after one line on stderr.
  void Open();
  void Close();
  // Takes a pad event into `keys`; false for any other event.
  bool Handle(const SDL_Event& event, KeyLatch& keys);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
    int stickX = 0;
    int stickY = 0;
  };
  static KeyLatch::Codes Held(const Pad& pad);

  bool open_ = false;
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace kit
