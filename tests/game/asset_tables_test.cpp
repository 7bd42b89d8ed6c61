// Which file each picture and sound slot holds, by the name the game's code gives the slot: the game's
// loader must fill every slot from its file, the asset generator must make exactly the files of the
// game's asset table, in its order and each music for the clip that plays it, and the page must bring
// exactly the looped music after its first frame. A swap shows here by name, not only as a changed
// replay digest.
#include "game/shell/asset_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/player/beam.h"
#include "game/player/super_form.h"
#include "game/player/walk.h"
#include "game/shell/ending.h"
#include "game/shell/game_over.h"
#include "game/stage/missile.h"
#include "game/stage/music_cues.h"
#include "game/stage/phantom.h"
#include "game/stage/rescue_gate.h"
#include "game/stage/wanderer.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "tools/asset_maker/art.h"
#include "tools/asset_maker/band.h"
#include "tools/asset_maker/sounds.h"

namespace {

namespace fs = std::filesystem;

struct PictureSlot {
  const char* constant;  // the slot as the game's code names it
  int slot;
  const char* file;  // inside 画像/
};
#define SLOT(constant, file) \
  PictureSlot { #constant, constant, file }

const PictureSlot kPictureSlots[] = {
    // The walk cycle, three phases a facing: right, up, down, left.
    SLOT(kNormalFigureFirstSlot + 0, "chara1.png"),
    SLOT(kNormalFigureFirstSlot + 1, "chara1b.png"),
    SLOT(kNormalFigureFirstSlot + 2, "chara1c.png"),
    SLOT(kNormalFigureFirstSlot + 3, "chara1d.png"),
    SLOT(kNormalFigureFirstSlot + 4, "chara1e.png"),
    SLOT(kNormalFigureFirstSlot + 5, "chara1f.png"),
    SLOT(kNormalFigureFirstSlot + 6, "chara1g.png"),
    SLOT(kNormalFigureFirstSlot + 7, "chara1h.png"),
    SLOT(kNormalFigureFirstSlot + 8, "chara1i.png"),
    SLOT(kNormalFigureFirstSlot + 9, "chara1j.png"),
    SLOT(kNormalFigureFirstSlot + 10, "chara1k.png"),
    SLOT(kNormalFigureFirstSlot + 11, "chara1l.png"),
    SLOT(kTitleFigureSlot, "chara1.png"),
    SLOT(kWandererSlot, "chara2.png"),
    SLOT(kPhantomSlot, "chara2.png"),
    SLOT(kGameOverSlot, "gameover.png"),
    SLOT(kMissileUp, "misa1.png"),
    SLOT(kMissileDown, "misa2.png"),
    SLOT(kMissileLeft, "misa3.png"),
    SLOT(kMissileRight, "misa4.png"),
    SLOT(kMissileUpRight, "misa5.png"),
    SLOT(kMissileUpLeft, "misa6.png"),
    SLOT(kMissileDownRight, "misa7.png"),
    SLOT(kMissileDownLeft, "misa8.png"),
    SLOT(kMissileFirstFrame, "misa6.png"),
    SLOT(kWallSlot, "hei.png"),
    SLOT(kFirstBangSlot, "don.png"),
    SLOT(kSecondBangSlot, "don2.png"),
    SLOT(kGateCrackSlot, "paka1.png"),
    SLOT(kGateOpeningSlot, "paka2.png"),
    SLOT(kGateOpenSlot, "paka3.png"),
    SLOT(kEndingSlot, "kuria.png"),
    SLOT(kSuperFigureFirstSlot + 0, "schara1.png"),
    SLOT(kSuperFigureFirstSlot + 1, "schara1b.png"),
    SLOT(kSuperFigureFirstSlot + 2, "schara1c.png"),
    SLOT(kSuperFigureFirstSlot + 3, "schara1d.png"),
    SLOT(kSuperFigureFirstSlot + 4, "schara1e.png"),
    SLOT(kSuperFigureFirstSlot + 5, "schara1f.png"),
    SLOT(kSuperFigureFirstSlot + 6, "schara1g.png"),
    SLOT(kSuperFigureFirstSlot + 7, "schara1h.png"),
    SLOT(kSuperFigureFirstSlot + 8, "schara1i.png"),
    SLOT(kSuperFigureFirstSlot + 9, "schara1j.png"),
    SLOT(kSuperFigureFirstSlot + 10, "schara1k.png"),
    SLOT(kSuperFigureFirstSlot + 11, "schara1l.png"),
    SLOT(kBeamFirstChargeSlot + 0, "kame1.png"),
    SLOT(kBeamFirstChargeSlot + 1, "kame2.png"),
    SLOT(kBeamFirstChargeSlot + 2, "kame3.png"),
    SLOT(kBeamFirstChargeSlot + 3, "kame4.png"),
    SLOT(kBeamFirstChargeSlot + 4, "kame5.png"),
    SLOT(kBeamFirstChargeSlot + 5, "kame6.png"),
    SLOT(kBeamFirstChargeSlot + 6, "kame7.png"),
    SLOT(kBeamSlot, "kame10.png"),
};
#undef SLOT

struct SoundSlot {
  const char* member;  // of the Sound table
  int32_t SoundTable::*clip;
  const char* file;  // inside 音楽/
};
#define CLIP(member, file) \
  SoundSlot { #member, &SoundTable::member, file }

const SoundSlot kSoundSlots[] = {
    CLIP(music1, "bgm.ogg"),        CLIP(music2, "bgm2.ogg"), CLIP(music3, "bgm3.ogg"),
    CLIP(music4, "bgm4.ogg"),       CLIP(music5, "bgm5.ogg"), CLIP(chime, "pinpon.ogg"),
    CLIP(clearJingle, "kuria.ogg"),
};
#undef CLIP

// The smallest picture there is: one see-through pixel, 1 × 1 RGBA.
constexpr unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00,
    0x01, 0xe9, 0xfa, 0xdc, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// The game loads its files from the working folder. This one is a folder of its own for the test's
// length, holding a one-pixel picture under each name of the table, and no sound file at all: the
// headless stage loads the sounds it is told are coming without reading them.
class AssetFolder {
 public:
  AssetFolder() {
    char pattern[] = "/tmp/yokero-slots.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::create_directories(folder_ / "画像");
    for (const PictureSlot& row : kPictureSlots) {
      std::ofstream(folder_ / "画像" / row.file, std::ios::binary)
          .write(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng);
    }
    if (!getcwd(previous_, sizeof previous_) || chdir(folder_.c_str()) != 0)
      throw std::runtime_error("cannot work in " + folder_.string());
  }
  ~AssetFolder() {
    if (chdir(previous_) != 0) std::perror("chdir back");
    fs::remove_all(folder_);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  // The game's two tables as it loads them at start-up, with the picture `missingPicture` and the sound
  // `missingSound` (when given) taken away.
  std::pair<PictureTable, SoundTable> Load(const char* missingPicture, const char* missingSound) {
    const fs::path picture = missingPicture ? folder_ / "画像" / missingPicture : fs::path();
    if (missingPicture) fs::rename(picture, fs::path(picture) += ".away");
    kit::HeadlessOptions options;
    options.drawPixels = false;
    for (const SoundSlot& row : kSoundSlots) {
      if (!missingSound || std::string(missingSound) != row.file) options.soundsComing.push_back(Sound(row));
    }
    kit::UseHeadless(options);
    std::pair<PictureTable, SoundTable> tables;
    tables.first.fill(-2);
    if (KitInit() == 0) {
      LoadPictureTable(tables.first);
      LoadSoundTable(tables.second);
      KitEnd();
    }
    if (missingPicture) fs::rename(fs::path(picture) += ".away", picture);
    return tables;
  }

  static std::string Sound(const SoundSlot& row) { return std::string("音楽/") + row.file; }

 private:
  fs::path folder_;
  char previous_[4096];
};

// The slots left without a picture.
std::vector<int> Unloaded(const PictureTable& pictures) {
  std::vector<int> slots;
  for (int slot = 0; slot < kPictureCount; ++slot)
    if (pictures[slot] < 0) slots.push_back(slot);
  return slots;
}

// The clips left without a sound, by name.
std::vector<std::string> Unloaded(const SoundTable& sounds) {
  std::vector<std::string> clips;
  for (int i = 0; i < kSoundCount; ++i)
    if (ClipHandle(sounds, i) < 0) clips.push_back(ClipName(i));
  return clips;
}

TEST(AssetTables, TheTablesHereNameEverySlotOnceByFile) {
  std::map<int, std::set<std::string>> files;
  for (const PictureSlot& row : kPictureSlots) files[row.slot].insert(row.file);
  ASSERT_EQ(files.size(), static_cast<size_t>(kPictureCount));
  EXPECT_EQ(files.begin()->first, 0);
  EXPECT_EQ(files.rbegin()->first, kPictureCount - 1);
  std::set<std::string> names;
  for (const auto& [slot, named] : files) {
    EXPECT_EQ(named.size(), 1u) << "slot " << slot << " is named with more than one file";
    names.insert(named.begin(), named.end());
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kPictureCount)) << "a file named for two slots";
  ASSERT_EQ(std::size(kSoundSlots), static_cast<size_t>(kSoundCount));
  for (int i = 0; i < kSoundCount; ++i)
    EXPECT_EQ(kSoundSlots[i].member, std::string(ClipName(i))) << "the Sound table's clips in their order";
}

// Each row in turn: with every file there but that row's, the game's load leaves exactly that row's slot
// empty, so the game fills that slot, and no other, from that file.
TEST(AssetTables, TheGameLoadsEverySlotFromItsFile) {
  AssetFolder folder;
  const auto [allPictures, allSounds] = folder.Load(nullptr, nullptr);
  ASSERT_EQ(Unloaded(allPictures), std::vector<int>{}) << "the game loads a picture the table does not name";
  ASSERT_EQ(Unloaded(allSounds), std::vector<std::string>{})
      << "the game loads a sound the table does not name";
  for (const PictureSlot& row : kPictureSlots) {
    EXPECT_EQ(Unloaded(folder.Load(row.file, nullptr).first), std::vector<int>{row.slot})
        << "the slots that go without 画像/" << row.file << ", which " << row.constant << " (" << row.slot
        << ") should hold";
  }
  for (const SoundSlot& row : kSoundSlots) {
    EXPECT_EQ(Unloaded(folder.Load(nullptr, row.file).second), std::vector<std::string>{row.member})
        << "the clips that go without 音楽/" << row.file;
  }
}

// The files of the game's asset table, pictures or sounds, in its order.
template <typename Row, size_t N>
std::vector<std::string> Files(const Row (&rows)[N]) {
  std::vector<std::string> files;
  for (const Row& row : rows) files.push_back(row.file);
  return files;
}

// The sounds of the table with (or without) the use `use`, in its order.
std::vector<std::string> SoundFiles(SoundUse use, bool withUse) {
  std::vector<std::string> files;
  for (const SoundRow& row : kSoundRows) {
    if ((row.use == use) == withUse) files.push_back(row.file);
  }
  return files;
}

// The generator makes exactly the table's pictures, in its order, which is the order the game loads them;
// and exactly its sounds, each music for the clip of the Sound table that plays it.
TEST(AssetTables, TheGeneratorMakesEachFileForTheSameSlot) {
  std::vector<std::string> made;
  for (const art::NamedPicture& picture : art::AllPictures()) made.push_back(picture.name);
  ASSERT_EQ(made, Files(kPictureRows));
  for (const PictureSlot& row : kPictureSlots)
    EXPECT_EQ(made[row.slot], row.file) << "the generator's picture " << row.slot << ", for " << row.constant;

  std::vector<std::string> songFiles;
  std::map<std::string, int32_t SoundTable::*> songs;
  for (const sound::Song& song : sound::Songs()) {
    songFiles.push_back(song.file);
    songs[song.file] = song.clip;
  }
  std::vector<std::string> effects;
  for (const sound::SoundFile& effect : sound::SoundEffects()) effects.push_back(effect.name);
  EXPECT_EQ(songFiles, SoundFiles(SoundUse::kLoopedMusic, true)) << "the generator's music loops";
  EXPECT_EQ(effects, SoundFiles(SoundUse::kLoopedMusic, false)) << "the generator's other sounds";
  for (const SoundSlot& row : kSoundSlots) {
    const auto song = songs.find(row.file);
    if (song == songs.end()) {
      EXPECT_TRUE(std::count(effects.begin(), effects.end(), row.file))
          << "the generator does not make " << row.file << " for " << row.member;
      continue;
    }
    EXPECT_TRUE(song->second == row.clip)
        << "the generator writes " << row.file << " for another clip than " << row.member;
    songs.erase(song);
  }
  EXPECT_TRUE(songs.empty()) << "the generator writes a music that no clip plays";
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

// The page fetches the looped music after its first frame and carries every other sound from the start,
// as its build read them from the table: the two lists are the table's sounds, split by their use. The
// later ones are the generator's music loops, and each cue of the stage plays a clip as its use says, so
// that the page never lacks a sound the game waits for or plays before the music has come.
TEST(AssetTables, ThePageBringsExactlyTheLoopedMusicAfterItsFirstFrame) {
  const std::vector<std::string> later = Split(YOKERO_PAGE_LATER_SOUNDS);
  const std::vector<std::string> first = Split(YOKERO_PAGE_FIRST_SOUNDS);
  EXPECT_EQ(later, SoundFiles(SoundUse::kLoopedMusic, true)) << "the page's later sounds";
  EXPECT_EQ(first, SoundFiles(SoundUse::kLoopedMusic, false)) << "the sounds the page carries from the start";
  std::vector<std::string> loops;
  for (const sound::Song& song : sound::Songs()) loops.push_back(song.file);
  EXPECT_EQ(later, loops) << "the page's later sounds against the generator's music loops";

  for (const MusicCue& cue : kMusicCues) {
    const SoundRow* played = nullptr;
    for (const SoundRow& row : kSoundRows)
      if (ClipOf(row.file) == cue.clip) played = &row;
    ASSERT_NE(played, nullptr) << "a cue at clock " << cue.clock << " plays a clip without a file";
    EXPECT_EQ(cue.mode == kPlayLooped, played->use == SoundUse::kLoopedMusic)
        << played->file << ", cued at clock " << cue.clock << " with mode " << cue.mode;
  }
}

}  // namespace
