// Every sound the game plays exists, decodes with the game's own decoder, lasts exactly as long as it
// always has (the game waits for the jingle and the defeat sound, and replays count on those waits), never
// clips, is as loud as the others, and dies away by its end; every music loop sounds from its first beat,
// runs into its own start without a click, and is no brighter than the others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../kit/fixtures.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"
#include "tests/assets/loudness.h"
#include "tests/assets/spectrum.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kSounds = test_paths::AssetsDir() + "/音楽/";

constexpr int kMinusOneDbfs = 29204;  // 32768 × 10^(-1/20)
// How far a loop's last sample may stand from its first: no more than a quiet waveform moves between two
// neighbouring samples.
constexpr int kSeamStep = 1500;
// Every sound is heard at about this integrated loudness, give or take 1 LU.
constexpr double kGameLoudness = -15.0;
// A loop's first tenth of a second may be this much quieter than the whole loop: the game's window
// listens for the first music as soon as play starts.
constexpr double kFirstBeatDrop = 10.0;
// A sound that plays once has died away by its last hundredth of a second: at least this much under
// its whole, or it ends with a cut.
constexpr double kEndingDrop = 30.0;

// How bright a loop may be: the energy of its 2 to 5 kHz band, where a thin pulse bites, at least this far
// under that of its 250 to 1000 Hz band, where its tunes lie, each over the whole file. The loops lie 4 to 11
// dB apart that way; one much brighter than the others is heard as harsh beside them.
constexpr double kBrightLoopDb = -3.5;

struct SoundCase {
  const char* name;
  int64_t frames;  // at 44.1 kHz
  bool loops;
  // A loop's 2 to 5 kHz band at least this far under its 250 to 1000 Hz band (see NoLoopIsHarsh).
  double brightestDb = 0;
};

const SoundCase kSoundCases[] = {
    // 6 bars at 114 beats a minute, to its stop and its ending, then a bar of rest
    {"bgm.ogg", 649894, true, kBrightLoopDb},
    {"bgm2.ogg", 784000, true, kBrightLoopDb},  // 9 bars at 135 and a bar of rest, the same
    // 10 bars at 150 and a bar of rest, the same; its lead plays the highest, and must not bite for it
    {"bgm3.ogg", 776160, true, -5.0},
    {"bgm4.ogg", 1551581, true, kBrightLoopDb},  // 28 bars at 191
    {"bgm5.ogg", 1411200, true, kBrightLoopDb},  // 12 bars at 90
    {"pinpon.ogg", 44100, false},                // 1 s
    {"kuria.ogg", 110250, false},                // 2.5 s
    {"se.ogg", 66150, false},                    // 1.5 s
};

// The sound played once, as the game's mixer plays it.
std::vector<int16_t> Decoded(const std::string& name) {
  std::string why;
  std::shared_ptr<kit::ClipSource> clip = kit::LoadOggClip(kSounds + name, &why);
  if (!clip) {
    ADD_FAILURE() << name << ": " << why;
    return {};
  }
  const int64_t frames = clip->Frames();
  kit::Mixer mixer;
  mixer.Play(mixer.AddClip(std::move(clip), 1), false);
  return fixtures::Pull(mixer, frames);
}

double RmsDb(const int16_t* samples, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return 10 * std::log10(sum / static_cast<double>(count) + 1e-9);
}

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, DecodesToItsLengthWithoutClippingAndLoopsWithoutAClick) {
  const SoundCase& c = GetParam();
  const std::vector<int16_t> samples = Decoded(c.name);
  ASSERT_EQ(static_cast<int64_t>(samples.size() / 2), c.frames) << c.name;
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  EXPECT_LT(peak, kMinusOneDbfs) << c.name << " peaks above -1 dBFS";
  EXPECT_GT(peak, kMinusOneDbfs / 8) << c.name << " is nearly silent";
  EXPECT_NEAR(loudness::Integrated(samples), kGameLoudness, 1.0) << c.name << " (LUFS)";
  const double whole = RmsDb(samples.data(), samples.size());
  if (!c.loops) {
    EXPECT_LT(RmsDb(samples.data() + samples.size() - 2 * 441, 2 * 441), whole - kEndingDrop)
        << c.name << " ends with a cut";
    return;
  }
  const size_t last = samples.size() - 2;
  for (size_t channel = 0; channel < 2; ++channel)
    EXPECT_LE(std::abs(samples[last + channel] - samples[channel]), kSeamStep)
        << c.name << " clicks where it loops, channel " << channel;
  EXPECT_GT(RmsDb(samples.data(), 2 * 4410), whole - kFirstBeatDrop) << c.name << " starts in silence";
}

INSTANTIATE_TEST_SUITE_P(Table, SoundFile, testing::ValuesIn(kSoundCases),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

// The clear jingle comes between the last stage loop and the ending's: it must not drop below them, as
// one sharp peak once made it do.
TEST(Loudness, TheClearJingleIsWithinOneLuOfEveryLoop) {
  const double jingle = loudness::Integrated(Decoded("kuria.ogg"));
  for (const SoundCase& c : kSoundCases) {
    if (c.loops) {
      EXPECT_NEAR(jingle, loudness::Integrated(Decoded(c.name)), 1.0) << c.name << " (LU)";
    }
  }
}

TEST(Loudness, NoLoopIsHarsh) {
  for (const SoundCase& c : kSoundCases) {
    if (!c.loops) continue;
    const std::vector<int16_t> samples = Decoded(c.name);
    const double bright = spectrum::BandEnergy(samples, 2000, 5000),
                 tunes = spectrum::BandEnergy(samples, 250, 1000);
    EXPECT_LT(10 * std::log10(bright / tunes), c.brightestDb)
        << c.name << ": 2 to 5 kHz against 250 to 1000 Hz, dB";
  }
}

}  // namespace
