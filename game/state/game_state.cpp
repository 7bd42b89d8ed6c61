#include "game/state/game_state.h"

namespace {

struct ClipEntry {
  const char* name;
  int32_t SoundTable::*handle;
};
constexpr ClipEntry kClips[kSoundCount] = {
    {"music1", &SoundTable::music1},           {"music2", &SoundTable::music2},
    {"music3", &SoundTable::music3},           {"music4", &SoundTable::music4},
    {"music5", &SoundTable::music5},           {"chime", &SoundTable::chime},
    {"clearJingle", &SoundTable::clearJingle},
};

}  // namespace

const char* ClipName(int index) { return index >= 0 && index < kSoundCount ? kClips[index].name : nullptr; }

int32_t ClipHandle(const SoundTable& sounds, int index) { return sounds.*kClips[index].handle; }

int32_t& ClipHandle(SoundTable& sounds, int index) { return sounds.*kClips[index].handle; }
