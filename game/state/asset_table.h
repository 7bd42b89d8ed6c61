// The files of the game's pictures and sounds, as asset_table.def lists them, with the lookups that name a
// slot or a sound by its file. A misspelt file in a lookup does not compile.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// How the game plays a sound, and so when the page brings it (asset_table.def says more).
enum class SoundUse { kLoopedMusic, kPlayedOnce, kWaitedFor };

struct PictureRow {
  const char* file;  // inside 画像/
  const char* path;  // 画像/file, as the game loads it
};

struct SoundRow {
  const char* file;  // inside 音楽/
  const char* path;  // 音楽/file, as the game loads or plays it
  const char* clip;  // the Sound table's member that holds it, or nullptr when it is played from its file
  SoundUse use;
};

// The pictures in slot order, which is their load order.
inline constexpr PictureRow kPictureRows[] = {
#define YOKERO_PICTURE(file) {file, "画像/" file},
#include "game/state/asset_table.def"
};

// The sounds in the table's order: the clips among them in the Sound table's load order.
inline constexpr SoundRow kSoundRows[] = {
#define YOKERO_CLIP(clip, file, use) {file, "音楽/" file, #clip, SoundUse::use},
#define YOKERO_SOUND_FILE(file, use) {file, "音楽/" file, nullptr, SoundUse::use},
#include "game/state/asset_table.def"
};

// The Picture table's size, and the Sound table's: its clips.
constexpr int kPictureCount = static_cast<int>(std::size(kPictureRows));
constexpr int kSoundCount = [] {
  int clips = 0;
  for (const SoundRow& row : kSoundRows) clips += row.clip != nullptr;
  return clips;
}();

// The slot that holds the picture `file` (inside 画像/).
consteval int PictureSlotOf(std::string_view file) {
  for (int slot = 0; slot < kPictureCount; ++slot) {
    if (file == kPictureRows[slot].file) return slot;
  }
  throw "asset_table.def has no picture of that name";
}

// The sound `file` (inside 音楽/) as the game plays it: 音楽/file.
consteval const char* SoundPathOf(std::string_view file) {
  for (const SoundRow& row : kSoundRows) {
    if (file == row.file) return row.path;
  }
  throw "asset_table.def has no sound of that name";
}

namespace asset_table_checks {

constexpr bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

// Every file is named once, with the ending its loader reads.
template <typename Row, std::size_t N>
constexpr bool EachFileOnce(const Row (&rows)[N], std::string_view ending) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!EndsWith(rows[i].file, ending)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (std::string_view(rows[i].file) == rows[j].file) return false;
    }
  }
  return true;
}

}  // namespace asset_table_checks

static_assert(asset_table_checks::EachFileOnce(kPictureRows, ".png"), "a picture named twice, or not a .png");
static_assert(asset_table_checks::EachFileOnce(kSoundRows, ".ogg"), "a sound named twice, or not an .ogg");
