// Every sound of the game: five music loops, the chime, the clear jingle and the defeat sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

struct SoundFile {
  std::string name;              // file name inside 音楽/
  std::vector<int16_t> samples;  // 44.1 kHz, interleaved stereo
};

// Music loops: bgm.ogg to bgm5.ogg. Each is a whole number of bars whose end runs into its start
// (band.h has them part by part).
std::vector<SoundFile> MusicLoops();
// Every other sound of the game's asset table, in its order: pinpon.ogg (1 s), kuria.ogg (2.5 s), se.ogg
// (1.5 s). The game waits for the last two to end, so their lengths are part of how long the game takes
// and stay fixed.
std::vector<SoundFile> SoundEffects();

}  // namespace sound
