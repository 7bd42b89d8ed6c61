// The mixer on its own, driven directly with no device: voices, loops, stops and their fade, the pause,
// long clips streamed through their rings, a decoder that falls behind, and a mix that allocates nothing.
#include "kit/sound/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "counted_clip.h"
#include "fixtures.h"

// Every new and delete of this test program passes here; they are counted while gCounting is set.
// ThreadSanitizer's runtime brings its own operator new, so under it nothing is counted.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define YOKERO_NO_OWN_NEW 1
#endif
#endif
namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

#ifndef YOKERO_NO_OWN_NEW
void* operator new(size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p && gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
#endif

namespace {

using fixtures::Counted;
using fixtures::CountedClip;
using kit::Mixer;
constexpr int kFade = Mixer::kFadeFrames;

// A clip of `frames` frames, every sample `level`.
std::shared_ptr<kit::ClipSource> Flat(int64_t frames, int16_t level) {
  return std::make_shared<kit::ClipSource>(std::vector<int16_t>(static_cast<size_t>(frames) * 2, level));
}

std::vector<int16_t> Mix(Mixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

TEST(KitMixer, OncePlaysToItsEndAndLoopsGoRound) {
  Mixer m;
  const int once = m.AddClip(Flat(100, 1000), 3);
  const int loop = m.AddClip(Flat(30, 10), 3);
  const int64_t v = m.Play(once, false);
  m.Play(loop, true);
  EXPECT_EQ(m.VoiceRemaining(v), 100);
  auto out = Mix(m, 150);
  EXPECT_EQ(out[0], 1010);
  EXPECT_EQ(out[2 * 99], 1010);
  EXPECT_EQ(out[2 * 100], 10);  // the once clip has ended by itself, without a tail; the loop goes on
  EXPECT_FALSE(m.IsPlaying(once));
  EXPECT_FALSE(m.VoiceActive(v));
  EXPECT_TRUE(m.IsPlaying(loop));
  m.Stop(loop);
  EXPECT_FALSE(m.IsPlaying(loop));
  EXPECT_EQ(Mix(m, kFade + 10)[2 * kFade], 0);
}

TEST(KitMixer, VoicesOverlapUpToTheClipsCountThenTheOldestRestarts) {
  Mixer m;
  const int clip = m.AddClip(Flat(100, 100), 3);
  const int64_t first = m.Play(clip, false);
  m.Advance(10);
  m.Play(clip, false);
  m.Play(clip, false);
  EXPECT_EQ(Mix(m, 1)[0], 300);
  m.Play(clip, false);  // a fourth play takes the first voice back and starts it from the beginning
  EXPECT_FALSE(m.VoiceActive(first));
  EXPECT_EQ(Mix(m, 1)[0], 300 + 100);  // the three voices, and the dropped one beginning its fade
  m.Stop(clip);                        // stops every voice
  EXPECT_FALSE(m.IsPlaying(clip));
}

TEST(KitMixer, ReplacingAClipStopsWhatItPlayed) {
  Mixer m;
  const int clip = m.AddClip(Flat(100, 5), 1);
  m.Play(clip, true);
  ASSERT_TRUE(m.ReplaceClip(clip, Flat(50, 7), 1));
  EXPECT_FALSE(m.IsPlaying(clip));
  m.Play(clip, false);
  EXPECT_EQ(Mix(m, 1)[0], 7);
}

// A clip whose sound arrives while its voices loop in silence: each voice keeps its play and sounds the
// new clip from where it is in time, short clips from memory and long ones through a new ring; a voice
// that had stopped stays stopped.
TEST(KitMixer, AClipThatArrivesLateSoundsFromWhereItsVoicesAre) {
  const int64_t length = 2 * kit::kMixRate + 77;
  const struct {
    const char* name;
    int64_t head;  // the arriving clip's frames in memory
  } cases[] = {{"short, in memory", length}, {"long, streamed", kit::kMixRate / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer m;
    const int music = m.AddClip(Flat(1, 0), 2);
    const int stopped = m.AddClip(Flat(1, 0), 1);
    m.Play(music, true);
    m.Play(stopped, true);
    m.Stop(stopped);
    const int64_t before = 3 * length + 500;
    fixtures::Pull(m, before);
    ASSERT_TRUE(m.Arrive(music, std::make_shared<CountedClip>(length, c.head)));
    ASSERT_TRUE(m.Arrive(stopped, std::make_shared<CountedClip>(length, c.head)));
    EXPECT_TRUE(m.IsPlaying(music));
    EXPECT_FALSE(m.IsPlaying(stopped));
    const auto out = fixtures::Pull(m, length);
    int64_t wrong = 0;
    for (int64_t i = 0; i < length; ++i) wrong += out[2 * i] != Counted((before + i) % length);
    EXPECT_EQ(wrong, 0);
  }
  Mixer m;
  EXPECT_FALSE(m.Arrive(0, Flat(1, 0)));
}

TEST(KitMixer, LoudVoicesSaturateInsteadOfWrapping) {
  Mixer m;
  const int clip = m.AddClip(Flat(10, 30000), 3);
  m.Play(clip, false);
  m.Play(clip, false);
  EXPECT_EQ(Mix(m, 1)[0], 32767);
}

// The master volume scales what comes out and nothing else: on the game's clock every voice plays and
// ends the same at any volume or muted.
TEST(KitMixer, TheVolumeScalesTheSamplesAndNothingElse) {
  struct Level {
    const char* name;
    int volume;
    bool muted;
    int percent;  // of the full sound that comes out
  };
  const Level levels[] = {
      {"full", 100, false, 100}, {"half", 50, false, 50}, {"none", 0, false, 0}, {"muted", 100, true, 0}};
  std::vector<int16_t> wave(3000 * 2);
  for (size_t i = 0; i < wave.size(); ++i)
    wave[i] = static_cast<int16_t>(static_cast<int>(i * 7 % 2001) - 1000);
  std::vector<int16_t> full;
  std::vector<int64_t> fullFigures;
  for (const Level& level : levels) {
    SCOPED_TRACE(level.name);
    Mixer m;
    m.UseGameClock();
    m.SetVolume(level.volume);
    m.SetMuted(level.muted);
    const int clip = m.AddClip(std::make_shared<kit::ClipSource>(wave), 1);
    const int64_t voice = m.Play(clip, false);
    std::vector<int16_t> out = Mix(m, 2000);
    m.MoveGameClock(2000);
    std::vector<int64_t> figures = {m.IsPlaying(clip), m.VoiceRemaining(voice), m.VoiceActive(voice)};
    m.MoveGameClock(1000);
    figures.insert(figures.end(),
                   {m.IsPlaying(clip), m.VoiceRemaining(voice), m.VoiceActive(voice), m.MixCalls()});
    if (full.empty()) {
      full = out;
      fullFigures = figures;
    }
    EXPECT_EQ(figures, fullFigures);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], full[i] * level.percent / 100) << i;
  }
}

TEST(KitMixer, MutingFadesOutAndBackIn) {
  Mixer m;
  const int clip = m.AddClip(Flat(10000, 1000), 1);
  m.Play(clip, false);
  Mix(m, 100);
  m.SetMuted(true);
  const std::vector<int16_t> out = Mix(m, kFade + 10);
  EXPECT_GT(out[0], 900);
  EXPECT_LT(out[(kFade / 2) * 2], 600);
  EXPECT_EQ(out[kFade * 2], 0);
  EXPECT_EQ(out.back(), 0);
  m.SetMuted(false);
  const std::vector<int16_t> back = Mix(m, kFade + 10);
  EXPECT_LT(back[0], 100);
  EXPECT_EQ(back.back(), 1000);
}

TEST(KitMixer, BadIdsEmptyClipsAndAFullPoolAreHarmless) {
  Mixer m;
  EXPECT_EQ(m.Play(0, false), -1);
  EXPECT_FALSE(m.IsPlaying(-1));
  m.Stop(5);
  const int empty = m.AddClip(Flat(0, 0), 1);
  const int64_t v = m.Play(empty, true);
  EXPECT_FALSE(m.VoiceActive(v));
  EXPECT_EQ(m.VoiceRemaining(v), 0);
  EXPECT_EQ(m.AddClip(Flat(10, 1), Mixer::kMaxVoices), -1);  // one voice is taken already
  EXPECT_FALSE(m.ReplaceClip(empty, Flat(10, 1), Mixer::kMaxVoices + 1));
  EXPECT_EQ(m.Play(empty, false), -1);  // the clip that could not be replaced is gone
}

// Every way a sounding voice is silenced before its end: a flat voice at `kLevel` falls to silence in
// a straight line over kFade frames, whatever else starts at that moment.
TEST(KitMixer, EveryStopFadesOutOverFiveMilliseconds) {
  constexpr int16_t kLevel = 10000;
  struct Case {
    const char* name;
    void (*silence)(Mixer&, int clip);
    bool stillPlaying;  // IsPlaying after it
    int16_t rest;       // what sounds beside the fade: a new play starts at once, at full level
  };
  const Case cases[] = {
      {"stop", [](Mixer& m, int clip) { m.Stop(clip); }, false, 0},
      {"stop all (KitEnd)", [](Mixer& m, int) { m.StopAll(); }, false, 0},
      {"replaced", [](Mixer& m, int clip) { m.ReplaceClip(clip, Flat(100000, kLevel), 1); }, false, 0},
      {"dropped for a new play", [](Mixer& m, int clip) { m.Play(clip, true); }, true, kLevel},
      {"paused", [](Mixer& m, int) { m.SetPaused(true); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer m;
    const int clip = m.AddClip(Flat(100000, kLevel), 1);
    m.Play(clip, true);
    Mix(m, 1000);
    c.silence(m, clip);
    EXPECT_EQ(m.IsPlaying(clip), c.stillPlaying);
    const auto out = Mix(m, 3 * kFade);
    int lastSound = -1;
    int biggestStep = 0;
    for (int i = 0; i < 3 * kFade; ++i) {
      const int fading = out[2 * i] - c.rest;
      EXPECT_EQ(fading, i < kFade ? kLevel * (kFade - i) / kFade : 0) << "frame " << i;
      if (fading != 0) lastSound = i;
      if (i > 0) biggestStep = std::max(biggestStep, std::abs(out[2 * i] - out[2 * i - 2]));
    }
    EXPECT_EQ(lastSound, kFade - 1);  // silent 5 ms after the stop
    EXPECT_LE(biggestStep, kLevel / kFade + 1);
  }
}

// A fading tail is not a voice: the clip answers "not playing" at once, and a new play takes the voice
// and starts at once, from its beginning, as long as ever.
TEST(KitMixer, AStopThenAnImmediatePlayStartsAtOnce) {
  Mixer m;
  const int clip = m.AddClip(Flat(10000, 1000), 1);
  const int64_t first = m.Play(clip, false);
  Mix(m, 100);
  m.Stop(clip);
  EXPECT_FALSE(m.IsPlaying(clip));
  EXPECT_FALSE(m.VoiceActive(first));
  EXPECT_EQ(m.VoiceRemaining(first), 0);
  const int64_t second = m.Play(clip, false);
  EXPECT_TRUE(m.IsPlaying(clip));
  EXPECT_EQ(m.VoiceRemaining(second), 10000);
  const auto out = Mix(m, kFade + 1);
  EXPECT_EQ(out[0], 1000 + 1000);  // the new voice, and the tail as it begins
  EXPECT_EQ(out[2 * kFade], 1000);
  EXPECT_EQ(m.VoiceRemaining(second), 10000 - kFade - 1);
}

TEST(KitMixer, APauseFadesOutAndBackInAndHoldsEveryVoiceWhereItIs) {
  Mixer m;
  const int clip = m.AddClip(Flat(100000, 10000), 1);
  const int64_t v = m.Play(clip, false);
  Mix(m, 1000);
  m.SetPaused(true);
  const auto paused = Mix(m, 2000);
  EXPECT_EQ(paused[0], 10000);
  EXPECT_EQ(paused[2 * kFade], 0);
  EXPECT_EQ(paused[2 * 1999], 0);
  m.Advance(500);  // no time passes for the voices while paused
  EXPECT_EQ(m.VoiceRemaining(v), 99000);
  m.SetPaused(false);
  const auto back = Mix(m, kFade + 10);
  for (int i = 0; i < kFade + 10; ++i) EXPECT_EQ(back[2 * i], i < kFade ? 10000 * i / kFade : 10000) << i;
  EXPECT_EQ(m.VoiceRemaining(v), 99000 - kFade - 10);
}

// A long clip plays its head from memory and the rest through its voice's ring, exactly, loop after
// loop, whatever the size of the pieces the mixer is pulled in.
TEST(KitMixer, ALongClipStreamsThroughItsRingLoopAfterLoop) {
  const int64_t length = 3 * kit::kMixRate + 123;
  for (int piece : {1, 735, 4096}) {
    SCOPED_TRACE(piece);
    Mixer m;
    const int looped = m.AddClip(std::make_shared<CountedClip>(length, kit::kMixRate / 2), 2);
    m.Play(looped, true);
    const auto out = fixtures::Pull(m, 3 * length + 1000, piece);
    int64_t wrong = 0;
    for (int64_t i = 0; i < 3 * length + 1000; ++i) wrong += out[2 * i] != Counted(i % length);
    EXPECT_EQ(wrong, 0);
  }
}

// The mixer never waits for the decoder: when the ring runs dry it plays silence for the gap and the
// voice keeps its place in time, so its end (and IsPlaying) do not move.
TEST(KitMixer, ADecoderThatFallsBehindLeavesSilenceAndKeepsTime) {
  const int64_t length = 5 * kit::kMixRate;
  const int64_t head = kit::kMixRate / 2;
  fixtures::Gate gate;
  Mixer m;
  const int clip = m.AddClip(std::make_shared<CountedClip>(length, head, &gate), 1);
  const int64_t v = m.Play(clip, false);
  Mix(m, 1024);  // the mixer takes the play up
  // The decoder is held inside its read while two seconds are mixed.
  std::thread decoder([&m] { m.Refill(); });
  gate.WaitForReader();
  const auto late = Mix(m, 2 * kit::kMixRate);
  EXPECT_EQ(late[0], Counted(1024));
  EXPECT_EQ(late[2 * (head - 1024 - 1)], Counted(head - 1));  // the head, from memory
  EXPECT_EQ(late[2 * (head - 1024)], 0);                      // then silence: nothing decoded yet
  EXPECT_EQ(m.VoiceRemaining(v), length - 1024 - 2 * kit::kMixRate);
  gate.Open();
  decoder.join();
  // Decoding again, the voice goes on where time has brought it.
  const int64_t now = 1024 + 2 * kit::kMixRate;
  const auto after = fixtures::Pull(m, length - now);
  int64_t wrong = 0;
  for (int64_t i = 0; i < length - now; ++i) wrong += after[2 * i] != Counted(now + i);
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(m.VoiceActive(v));
}

TEST(KitMixer, MixingAllocatesNothing) {
#ifdef YOKERO_NO_OWN_NEW
  GTEST_SKIP() << "allocations are counted by this program's own operator new";
#endif
  Mixer m;
  const int flat = m.AddClip(Flat(50000, 100), 3);
  const int looped = m.AddClip(std::make_shared<CountedClip>(3 * kit::kMixRate, kit::kMixRate / 2), 3);
  m.Play(flat, false);
  m.Play(looped, true);
  std::vector<int16_t> out(4096 * 2);
  auto mix = [&](int frames) {
    m.Refill();  // the decoder may allocate; the mixer may not
    gCounting = true;
    m.Mix(out.data(), frames);
    gCounting = false;
  };
  for (int i = 0; i < 200; ++i) {
    if (i == 50) m.Stop(flat);          // a tail
    if (i == 60) m.Play(looped, true);  // a second voice of the long clip
    if (i == 80) m.SetPaused(true);     // a fade-out
    if (i == 90) m.SetPaused(false);    // and in
    if (i == 100) m.ReplaceClip(flat, Flat(10, 1), 1);
    mix(i % 2 ? 1024 : 4096);
  }
  EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
