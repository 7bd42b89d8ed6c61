// The mixer on its own: voices, loops, stops, replacement and the pause.
#include "kit/mixer.h"

#include <gtest/gtest.h>

namespace {

// A clip of `frames` frames, every sample `level`.
std::shared_ptr<kit::ClipSource> Flat(int frames, int16_t level) {
  return std::make_shared<kit::MemoryClip>(std::vector<int16_t>(static_cast<size_t>(frames) * 2, level));
}

std::vector<int16_t> Mix(kit::Mixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

TEST(KitMixer, OncePlaysToItsEndAndLoopsGoRound) {
  kit::Mixer m;
  const int once = m.AddClip(Flat(100, 1000), 3);
  const int loop = m.AddClip(Flat(30, 10), 3);
  const int64_t v = m.Play(once, false);
  m.Play(loop, true);
  EXPECT_EQ(m.VoiceRemaining(v), 100);
  auto out = Mix(m, 150);
  EXPECT_EQ(out[0], 1010);
  EXPECT_EQ(out[2 * 99], 1010);
  EXPECT_EQ(out[2 * 100], 10);  // the once clip has ended, the loop goes on
  EXPECT_FALSE(m.IsPlaying(once));
  EXPECT_FALSE(m.VoiceActive(v));
  EXPECT_TRUE(m.IsPlaying(loop));
  m.Stop(loop);
  EXPECT_FALSE(m.IsPlaying(loop));
  EXPECT_EQ(Mix(m, 10)[0], 0);
}

TEST(KitMixer, VoicesOverlapUpToTheClipsCountThenTheOldestRestarts) {
  kit::Mixer m;
  const int clip = m.AddClip(Flat(100, 100), 3);
  const int64_t first = m.Play(clip, false);
  m.Advance(10);
  m.Play(clip, false);
  m.Play(clip, false);
  EXPECT_EQ(Mix(m, 1)[0], 300);
  m.Play(clip, false);  // a fourth play takes the first voice back and starts it from the beginning
  EXPECT_FALSE(m.VoiceActive(first));
  EXPECT_EQ(Mix(m, 1)[0], 300);
  m.Stop(clip);  // stops every voice
  EXPECT_FALSE(m.IsPlaying(clip));
}

TEST(KitMixer, ReplacingAClipStopsWhatItPlayed) {
  kit::Mixer m;
  const int clip = m.AddClip(Flat(100, 5), 1);
  m.Play(clip, true);
  m.ReplaceClip(clip, Flat(50, 7), 1);
  EXPECT_FALSE(m.IsPlaying(clip));
  m.Play(clip, false);
  EXPECT_EQ(Mix(m, 1)[0], 7);
}

TEST(KitMixer, PauseHoldsEveryVoiceWhereItIs) {
  kit::Mixer m;
  const int clip = m.AddClip(Flat(100, 100), 1);
  const int64_t v = m.Play(clip, false);
  m.Advance(40);
  m.SetPaused(true);
  EXPECT_EQ(Mix(m, 500)[0], 0);
  m.Advance(500);
  EXPECT_EQ(m.VoiceRemaining(v), 60);
  m.SetPaused(false);
  m.Advance(60);
  EXPECT_FALSE(m.VoiceActive(v));
}

TEST(KitMixer, LoudVoicesSaturateInsteadOfWrapping) {
  kit::Mixer m;
  const int clip = m.AddClip(Flat(10, 30000), 3);
  m.Play(clip, false);
  m.Play(clip, false);
  EXPECT_EQ(Mix(m, 1)[0], 32767);
}

TEST(KitMixer, BadIdsAndEmptyClipsAreHarmless) {
  kit::Mixer m;
  EXPECT_EQ(m.Play(0, false), -1);
  EXPECT_FALSE(m.IsPlaying(-1));
  m.Stop(5);
  const int empty = m.AddClip(Flat(0, 0), 1);
  const int64_t v = m.Play(empty, true);
  EXPECT_FALSE(m.VoiceActive(v));
  EXPECT_EQ(m.VoiceRemaining(v), 0);
}

}  // namespace
