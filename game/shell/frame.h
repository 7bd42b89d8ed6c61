// The Frame protocol that begins every tick of every screen, and Escape, which ends the game from any
// screen.
#pragma once

#include "game/shell/game.h"
#include "game/shell/game_observer.h"

// Present, pump, clear, read the keys. True only when all four succeeded; a failure ends the screen and
// control falls into the next one.
bool FrameProtocol(Game& game, Screen screen);
// Step 7 of the Play tick, and the Escape test of every other screen: close the kit and end the program
// with code 1.
void QuitOnEscape(const KeySnapshot& keys);
