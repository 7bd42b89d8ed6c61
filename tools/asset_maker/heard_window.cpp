#include "tools/asset_maker/heard_window.h"

#include "game/stage/music_cues.h"
#include "game/stage/rescue_gate.h"

namespace sound {
namespace {

struct Stop {
  int32_t SoundTable::*clip;
  int32_t clock;
};
// music4 has no stop of its own: it plays until the goal, at the earliest in the tick the gate opens.
constexpr Stop kStops[] = {{&SoundTable::music1, kMusic1Stop},
                           {&SoundTable::music2, kMusic2Stop},
                           {&SoundTable::music3, kMusic3Stop},
                           {&SoundTable::music4, kGoalOpenAfter + 1}};

}  // namespace

int32_t HeardTicks(int32_t SoundTable::*clip) {
  for (const MusicCue& cue : kMusicCues) {
    if (cue.clip != clip) continue;
    for (const Stop& stop : kStops) {
      // A cue is tested before its tick's increment and a stop after it: the clip starts in tick cue + 1
      // and stops in tick `stop`.
      if (stop.clip == clip) return stop.clock - (cue.clock + 1);
    }
  }
  return 0;
}

int64_t HeardFrames(int32_t SoundTable::*clip) { return int64_t{HeardTicks(clip)} * 44100 / 60; }

}  // namespace sound
