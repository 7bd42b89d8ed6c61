// The program over the kit: start-up, then the Screen cycle until the window is closed.
#pragma once

#include "game/state/game_state.h"

// The whole game: -1 when the kit cannot start, 0 once the window has been closed. Escape ends it with
// code 1 through ExitProgram, which unwinds to KitRun.
int RunGame();

// The values every field holds before the Title screen first shows: what the game-over reset writes,
// but for the Missile, which waits 60 px higher in the first game than in every later one and faces up
// and left.
GameState StartUpState();
