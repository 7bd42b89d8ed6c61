// The chime before each announcement, the jingle at the goal and the defeat sound.
#include <map>
#include <string>

#include "game/state/asset_table.h"
#include "tools/asset_maker/by_file.h"
#include "tools/asset_maker/sounds.h"
#include "tools/asset_maker/synth.h"

namespace sound {
namespace {

// The game waits for the jingle and the defeat sound to end, so these lengths are how long those
// moments last; they never change.
constexpr int64_t kChimeFrames = 44100;         // 1.0 s
constexpr int64_t kClearJingleFrames = 110250;  // 2.5 s
constexpr int64_t kDefeatFrames = 66150;        // 1.5 s
constexpr int kEffectRms = 4600;
// The chime and the jingle sound between and after the music loops, and as loud as they are.
constexpr int kChimeRms = 4100;
constexpr int kJingleRms = 3670;
constexpr int kEffectPeak = 20000;

std::vector<int16_t> Chime() {
  Mix mix(kChimeFrames);
  // "Pin" high, then "pon" a major third lower, each a bell: a soft pulse over a triangle an octave down.
  const Instrument bell{Wave::kTriangle, 60, 26000, 0, 800, 16000, -30};
  const Instrument shine{Wave::kPulse12, 60, 12000, 0, 600, 5000, 30};
  AddNote(mix, bell, {0, 26000, 83, 83}, false);
  AddNote(mix, shine, {0, 12000, 95, 95}, false);
  AddNote(mix, bell, {12348, 30000, 79, 79}, false);
  AddNote(mix, shine, {12348, 14000, 91, 91}, false);
  Soften(mix, false);
  return Finish(mix, kChimeRms, kEffectPeak, false);
}

std::vector<int16_t> ClearJingle() {
  // 150 beats a minute: 25 sixteenths are the jingle's 2.5 s. A run up, a turn, and lead and bass land
  // together on C on the second downbeat with the kick and a crash, and ring away to silence before the
  // end.
  const Grid grid{150};
  Mix mix(kClearJingleFrames);
  const Instrument lead{Wave::kPulse25, 60, 16000, 120, 12000, 9000, -40, 300, 24, 6000, 7000};
  const Instrument harmony{Wave::kPulse12, 60, 16000, 100, 12000, 6000, 50, 300};
  const Instrument bass{Wave::kTriangle, 60, 16000, 150, 12000, 11000, 0, 300};
  AddScore(mix, lead, "C5 E5 G5 C6:2 G5 C6 E6:3 D6 C6 D6:2 B5:2 C6:5 -:4", grid, false);
  AddScore(mix, harmony, "-:3 E5:2 -:1 G5:3 F5:2 A5:2 G5:3 E5:5 -:4", grid, false);
  AddScore(mix, bass, "C3:4 E3:2 G3:3 F3:4 G3:3 C3:5 -:4", grid, false);
  AddDrums(mix,
           "k.h.k.h.s.hhk.ss"
           "c........",
           grid, 11000, false);
  AddDrums(mix,
           "................"
           "k........",
           grid, 11000, false);
  Soften(mix, false);
  return Finish(mix, kJingleRms, kEffectPeak, false);
}

std::vector<int16_t> Defeat() {
  Mix mix(kDefeatFrames);
  // A thud, three falling steps, and a long slide down: the fall of the hero.
  const Instrument thud{Wave::kNoise, 30, 9000, 0, 400, 14000, 0};
  const Instrument body{Wave::kTriangle, 30, 9000, 0, 400, 16000, 0};
  const Instrument voice{Wave::kPulse50, 80, 2000, 200, 1500, 9000, 0};
  const Instrument slide{Wave::kPulse50, 80, 8000, 150, 9000, 9000, 0};
  AddNote(mix, thud, {0, 9000, 100, 60}, false);
  AddNote(mix, body, {0, 9000, 50, 30}, false);
  AddNote(mix, voice, {4410, 7500, 67, 67}, false);
  AddNote(mix, voice, {13230, 7500, 66, 66}, false);
  AddNote(mix, voice, {22050, 7500, 65, 65}, false);
  AddNote(mix, slide, {30870, 24000, 64, 52}, false);
  AddNote(mix, body, {30870, 24000, 40, 28}, false);
  Soften(mix, false);
  return Finish(mix, kEffectRms, kEffectPeak, false);
}

}  // namespace

std::vector<SoundFile> SoundEffects() {
  // The maker of each sound that is not looped music, by its file.
  std::map<std::string, std::vector<int16_t> (*)()> makers = {
      {"pinpon.ogg", Chime}, {"kuria.ogg", ClearJingle}, {"se.ogg", Defeat}};
  std::vector<std::string> files;
  for (const SoundRow& row : kSoundRows) {
    if (row.use != SoundUse::kLoopedMusic) files.push_back(row.file);
  }
  std::vector<SoundFile> effects;
  for (const auto& [file, make] : assets::InTableOrder(std::move(makers), files))
    effects.push_back({file, make()});
  return effects;
}

}  // namespace sound
