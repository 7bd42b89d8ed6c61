// yokero-assets OUTDIR: makes every picture and sound of the game, the contact sheet, the music's
// spectrograms and the desktop icons under OUTDIR (the repository's root when regenerating the committed
// files).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/state/asset_table.h"
#include "tools/asset_maker/art.h"
#include "tools/asset_maker/band.h"
#include "tools/asset_maker/ogg_writer.h"
#include "tools/asset_maker/png_writer.h"
#include "tools/asset_maker/sounds.h"
#include "tools/asset_maker/spectrogram.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kFirstSerial = 0x594B0001;  // every Ogg stream gets its own fixed serial number

// Writes everything in one pass and reports failure by exception; files finished before the
// failure stay on disk. create_directories accepts folders that already exist, so the same root
// can be used again.
void Generate(const fs::path& root) {
  const fs::path pictures = root / "assets" / "画像";
  const fs::path sounds = root / "assets" / "音楽";
  fs::create_directories(pictures);
  fs::create_directories(sounds);
  fs::create_directories(root / "docs");

  const std::vector<art::NamedPicture> all = art::AllPictures();
  for (const art::NamedPicture& p : all) art::WritePng((pictures / p.name).string(), p.picture);
  // The twins go beside the originals but are not in `all`, so the contact sheet leaves them out.
  for (const art::NamedPicture& p : art::EnglishTwins())
    art::WritePng((pictures / p.name).string(), p.picture);
  art::WritePng((root / "docs" / "assets.png").string(), art::ContactSheet(all));
  for (int size : kIconSizes) {
    // The hicolor icon theme keeps one folder per size, such as 48x48/apps, with the same file
    // name in each.
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const fs::path folder = root / "packaging" / "icons" / "hicolor" / dim / "apps";
    fs::create_directories(folder);
    art::WritePng((folder / "yokero.png").string(), art::Icon(size));
  }

  // The sounds in the order of the game's asset table, each stream numbered by its row.
  const std::vector<sound::Song> songs = sound::Songs();
  const std::vector<sound::SoundFile> effects = sound::SoundEffects();
  // Each row takes one number, whether song or effect. Inserting or moving a row therefore changes
  // the serial, and so the bytes, of the files after it.
  int serial = kFirstSerial;
  for (const SoundRow& row : kSoundRows) {
    const fs::path file = sounds / row.file;
    const auto song =
        std::find_if(songs.begin(), songs.end(), [&](const sound::Song& s) { return s.file == row.file; });
    if (song != songs.end()) {
      // Rendered once, so that the spectrogram shows the very samples that were encoded.
      const std::vector<int16_t> samples = sound::RenderSong(*song);
      sound::WriteOgg(file.string(), samples, serial++);
      // Cuts at the first dot; a name without one is kept whole, since find then returns npos.
      const std::string stem = song->file.substr(0, song->file.find('.'));
      art::WritePng((root / "docs" / ("spectrogram_" + stem + ".png")).string(),
                    art::Spectrogram(*song, samples));
      continue;
    }
    const auto effect = std::find_if(effects.begin(), effects.end(),
                                     [&](const sound::SoundFile& s) { return s.name == row.file; });
    // A table row that neither list can supply stops the run instead of leaving a sound out.
    if (effect == effects.end()) throw std::runtime_error(std::string("nothing makes ") + row.file);
    sound::WriteOgg(file.string(), effect->samples, serial++);
  }
}

}  // namespace

// Exit status 2 means wrong arguments, 1 a failure while generating and 0 success. With argc 0
// there is no program name in argv, hence the fixed one in the usage text.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: %s OUTDIR\n  writes OUTDIR/assets/画像, OUTDIR/assets/音楽, OUTDIR/docs/assets.png, "
                 "OUTDIR/docs/spectrogram_*.png and OUTDIR/packaging/icons\n",
                 argc > 0 ? argv[0] : "yokero-assets");
    return 2;
  }
  try {
    Generate(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yokero-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
