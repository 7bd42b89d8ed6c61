// Every sound the game plays exists, decodes with the game's own decoder, lasts exactly as long as it
// always has (the game waits for the jingle and the defeat sound, and replays count on those waits), never
// clips, and every music loop runs into its own start without a click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/sound_decode.h"

namespace {

const std::string kSounds = std::string(YOKERO_SOURCE_DIR) + "/assets/音楽/";

constexpr int kMinusOneDbfs = 29204;  // 32768 × 10^(-1/20)
// How far a loop's last sample may stand from its first: no more than a quiet waveform moves between two
// neighbouring samples.
constexpr int kSeamStep = 1500;

struct SoundCase {
  const char* name;
  int64_t frames;  // at 44.1 kHz
  bool loops;
};

const SoundCase kSoundCases[] = {
    {"bgm.ogg", 1693440, true},    // 16 bars at 100 beats a minute
    {"bgm2.ogg", 1344000, true},   // 16 bars at 126
    {"bgm3.ogg", 1693440, true},   // 24 bars at 150
    {"bgm4.ogg", 1451520, true},   // 24 bars at 175
    {"bgm5.ogg", 1411200, true},   // 12 bars at 90
    {"pinpon.ogg", 44100, false},  // 1 s
    {"kuria.ogg", 110250, false},  // 2.5 s
    {"se.ogg", 66150, false},      // 1.5 s
};

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, DecodesToItsLengthWithoutClippingAndLoopsWithoutAClick) {
  const SoundCase& c = GetParam();
  std::string why;
  const std::shared_ptr<kit::ClipSource> clip = kit::DecodeOggFile(kSounds + c.name, &why);
  ASSERT_TRUE(clip) << c.name << ": " << why;
  ASSERT_EQ(clip->Frames(), c.frames) << c.name;
  std::vector<int16_t> samples(static_cast<size_t>(c.frames) * 2);
  clip->Read(0, samples.data(), static_cast<int>(c.frames));
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  EXPECT_LT(peak, kMinusOneDbfs) << c.name << " peaks above -1 dBFS";
  EXPECT_GT(peak, kMinusOneDbfs / 8) << c.name << " is nearly silent";
  if (!c.loops) return;
  const size_t last = samples.size() - 2;
  for (size_t channel = 0; channel < 2; ++channel)
    EXPECT_LE(std::abs(samples[last + channel] - samples[channel]), kSeamStep)
        << c.name << " clicks where it loops, channel " << channel;
}

INSTANTIATE_TEST_SUITE_P(Table, SoundFile, testing::ValuesIn(kSoundCases),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
