/*
 * Maps a clip's index to its name and its SoundTable member through one table built from
 * asset_table.def, so both follow that file's order.
 */
#include "game/state/game_state.h"

namespace {

struct ClipEntry {
  const char* name;
  int32_t SoundTable::*handle;
};
constexpr ClipEntry kClips[kSoundCount] = {
#define YOKERO_CLIP(clip, file, use) {#clip, &SoundTable::clip},
#include "game/state/asset_table.def"
};

}  // namespace

const char* ClipName(int index) { return index >= 0 && index < kSoundCount ? kClips[index].name : nullptr; }

// No range check here, unlike in ClipName.
int32_t ClipHandle(const SoundTable& sounds, int index) { return sounds.*kClips[index].handle; }

int32_t& ClipHandle(SoundTable& sounds, int index) { return sounds.*kClips[index].handle; }
