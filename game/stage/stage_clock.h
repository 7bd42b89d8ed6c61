// The Stage clock: the count of Play ticks of the game, and everything scripted on it: the eight music
// cues, the stops of the music and the four announcements.
#pragma once

#include "game/state/game_state.h"

constexpr uint32_t kAnnouncementColour = 0xFF00FF00;  // green

// Step 3: each cue asks whether its clip plays and starts it when silent and the clock equals its value.
void PlayMusicCues(const GameState& s, const SoundTable& sounds);
// Step 16.
void AdvanceStageClock(GameState& s);
// Step 17: stop the music at 750, 1950 or 3250; from 751 to 999 announcement 1 and the Missile's revival.
void RunFirstClockEvents(GameState& s, const SoundTable& sounds);
// Step 20: from 2001 to 2299 announcement 2, and music2 stopped in every such tick.
void AnnouncePowerUp(const GameState& s, const SoundTable& sounds);
// Step 22: from 3301 to 3699 announcement 3, and music3 stopped in every such tick.
void AnnouncePhantom(const GameState& s, const SoundTable& sounds);
// Step 24: from 4701 to 4999 announcement 4.
void AnnounceRescue(const GameState& s);
