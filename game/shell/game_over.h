// Defeat and the Game-over screen.
#pragma once

#include "game/shell/game.h"

// The Game-over screen's picture, drawn at (0, 0).
constexpr int kGameOverSlot = PictureSlotOf("gameover.png");

// The stage music a defeat at clock `clock` stops (a member of the Sound table), or null when the clock
// lies where one music has stopped and the next has not begun.
int32_t SoundTable::*MusicStoppedByDefeat(int32_t clock);
// Once per defeat: throw the tick's frame away, stop the music, clock to 0, the defeat sound to its end.
void RunDefeat(Game& game, int32_t clock);
// What every Game-over tick writes, so the next game starts from here.
void ApplyGameOverReset(GameState& s);
// The Game-over loop, until R, Escape or a failing Frame protocol call.
void GameOverLoop(Game& game);
