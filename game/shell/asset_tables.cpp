#include "game/shell/asset_tables.h"

#include "kit/kit.h"

namespace {

constexpr int kClipVoices = 3;
constexpr int kNoSharedHandle = -1;

}  // namespace

void LoadPictureTable(PictureTable& pictures) {
  for (int slot = 0; slot < kPictureCount; ++slot) pictures[slot] = LoadPicture(kPictureRows[slot].path, 0);
}

// A sound without a clip is played from its file when the game needs it, not loaded here.
void LoadSoundTable(SoundTable& sounds) {
  int clip = 0;
  for (const SoundRow& row : kSoundRows) {
    if (row.clip) ClipHandle(sounds, clip++) = LoadSoundClip(row.path, kClipVoices, kNoSharedHandle);
  }
}
