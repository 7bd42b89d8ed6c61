// The game's whole memory: one GameState, the Picture table, the Sound table and the Key snapshot. They
// exist once, from start-up to the end of the process, and every step reads and writes them in place.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/asset_table.h"

struct GameState {
  int32_t playerX = 0;
  int32_t playerY = 0;
  int32_t walkCountX = 0;
  int32_t walkCountY = 0;
  int32_t playerFrame = 0;
  uint8_t jumping = 0;
  int32_t jumpStartY = 0;
  int32_t jumpPrevY = 0;
  uint8_t superActive = 0;
  int32_t superTimer = 0;
  uint8_t beamActive = 0;
  int32_t beamTimer = 0;
  int32_t wandererX = 0;
  int32_t wandererY = 0;
  int32_t missileX = 0;
  int32_t missileY = 0;
  int32_t missileFrame = 0;
  uint8_t missileAlive = 0;
  int32_t phantomX = 0;
  int32_t phantomY = 0;
  uint8_t phantomAlive = 0;
  int32_t stageClock = 0;
  int32_t endingTicks = 0;
  int32_t endingPictureY = 0;
};

// Visits every field by its name, in the order the fields are listed above.
template <typename F>
void ForEachField(const GameState& s, F&& visit) {
  visit("playerX", int64_t{s.playerX});
  visit("playerY", int64_t{s.playerY});
  visit("walkCountX", int64_t{s.walkCountX});
  visit("walkCountY", int64_t{s.walkCountY});
  visit("playerFrame", int64_t{s.playerFrame});
  visit("jumping", int64_t{s.jumping});
  visit("jumpStartY", int64_t{s.jumpStartY});
  visit("jumpPrevY", int64_t{s.jumpPrevY});
  visit("superActive", int64_t{s.superActive});
  visit("superTimer", int64_t{s.superTimer});
  visit("beamActive", int64_t{s.beamActive});
  visit("beamTimer", int64_t{s.beamTimer});
  visit("wandererX", int64_t{s.wandererX});
  visit("wandererY", int64_t{s.wandererY});
  visit("missileX", int64_t{s.missileX});
  visit("missileY", int64_t{s.missileY});
  visit("missileFrame", int64_t{s.missileFrame});
  visit("missileAlive", int64_t{s.missileAlive});
  visit("phantomX", int64_t{s.phantomX});
  visit("phantomY", int64_t{s.phantomY});
  visit("phantomAlive", int64_t{s.phantomAlive});
  visit("stageClock", int64_t{s.stageClock});
  visit("endingTicks", int64_t{s.endingTicks});
  visit("endingPictureY", int64_t{s.endingPictureY});
}

// Picture table: a handle for each picture of asset_table.def, addressed by slot, in load order. Each
// figure names its own slots.
using PictureTable = std::array<int32_t, kPictureCount>;

// Sound table: a handle for each clip of asset_table.def (music1 ... music5, chime, clearJingle), loaded in
// the table's order.
struct SoundTable {
#define YOKERO_CLIP(clip, file, use) int32_t clip = -1;
#include "game/state/asset_table.def"
};
// The clip that holds the sound `file` (inside 音楽/), or nullptr for a sound that is not a clip.
constexpr int32_t SoundTable::*ClipOf(std::string_view file) {
#define YOKERO_CLIP(clip, name, use) \
  if (file == name) return &SoundTable::clip;
#include "game/state/asset_table.def"
  return nullptr;
}
// The clip's name ("music1" .. "clearJingle") by its index in the table, or nullptr.
const char* ClipName(int index);
// The clip's handle by its index in the table (0 .. kSoundCount - 1).
int32_t ClipHandle(const SoundTable& sounds, int index);
int32_t& ClipHandle(SoundTable& sounds, int index);

// Key snapshot: one byte per DirectInput scan code (kKeyEscape ... in kit/kit.h), 1 while the key is down
// or when it was tapped since the previous read, so a tap shorter than a frame still counts.
using KeySnapshot = std::array<unsigned char, 256>;

inline bool KeyDown(const KeySnapshot& keys, int code) { return keys[code] == 1; }
