// The Stage clock's music: the eight cues that start a clip, and the clock values at which the stage stops
// the first three musics. The asset generator reads them too, to write each music for the time it plays.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"
#include "kit/kit.h"

struct MusicCue {
  int32_t SoundTable::*clip;
  int32_t clock;
  int mode;
};
// Each music change runs the same way: the music stops, the chime follows in the next tick, and the next
// music starts at its own cue.
inline constexpr MusicCue kMusicCues[] = {
    {&SoundTable::music1, 0, kPlayLooped},    {&SoundTable::chime, 750, kPlayOnce},
    {&SoundTable::music2, 1000, kPlayLooped}, {&SoundTable::chime, 1950, kPlayOnce},
    {&SoundTable::music3, 2300, kPlayLooped}, {&SoundTable::chime, 3250, kPlayOnce},
    {&SoundTable::music4, 3700, kPlayLooped}, {&SoundTable::chime, 4650, kPlayOnce},
};

inline constexpr int32_t kMusic1Stop = 750;
inline constexpr int32_t kMusic2Stop = 1950;
inline constexpr int32_t kMusic3Stop = 3250;
