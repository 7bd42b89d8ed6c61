// The four structures of the running game. RunGame makes the one Game and hands it by reference to every
// screen and step.
#pragma once

#include "game/state/game_state.h"

struct Game {
  GameState state;
  PictureTable pictures{};
  SoundTable sounds;
  KeySnapshot keys{};
};
