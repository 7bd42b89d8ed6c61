// The mixer from three threads at once, as beside an audio device: the game thread plays, stops and
// replaces clips as fast as it can while another thread mixes and a third refills the long clips'
// rings. ./test.sh runs it under ThreadSanitizer too, which reports any access the threads share
// without order. Beyond that, the game thread's answers must agree with what it has just done, and
// afterwards a long clip played alone must come out of the device thread frame for frame as it is.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "counted_clip.h"
#include "fixtures.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"

namespace {

using fixtures::Counted;

void WaitUntil(const std::atomic<int64_t>& count, int64_t atLeast) {
  while (count.load() < atLeast) std::this_thread::yield();
}

TEST(KitMixerThreads, TheGameThreadPlaysStopsAndReplacesWhileAnotherMixes) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/long.ogg", 22050 * 11, 22050, 1);  // streamed, converted
  fixtures::WriteOgg(dir + "/short.ogg", 44100, 44100, 2);      // held whole
  constexpr int64_t kCountedFrames = 3 * kit::kMixRate;
  constexpr int64_t kCountedHead = kit::kMixRate / 2;
  std::string why;
  const std::vector<std::shared_ptr<kit::ClipSource>> sources = {
      kit::LoadOggClip(dir + "/long.ogg", &why),
      kit::LoadOggClip(dir + "/short.ogg", &why),
      std::make_shared<fixtures::CountedClip>(kCountedFrames, kCountedHead),
      std::make_shared<kit::ClipSource>(std::vector<int16_t>(2000, 100)),
  };
  for (const auto& s : sources) ASSERT_TRUE(s) << why;

  kit::Mixer m;
  std::vector<int> clips;
  for (const auto& s : sources) clips.push_back(m.AddClip(s, 3));
  const int counted = clips[2];
  const int once = m.AddClip(sources[1], 1);
  clips.push_back(once);
  std::shared_ptr<kit::ClipSource> onceSource = sources[1];
  // Silence, held whole and streamed through rings: played beside the counted clip, it adds nothing.
  const int silent[] = {
      m.AddClip(std::make_shared<kit::ClipSource>(std::vector<int16_t>(2000, 0)), 2),
      m.AddClip(std::make_shared<kit::ClipSource>(std::vector<int16_t>(2000, 0), kCountedFrames), 2),
  };

  std::atomic<bool> done{false};
  std::atomic<int64_t> refills{0};
  // Once `alone` is set, the device thread keeps what it mixes in `heard` (its own until it is joined)
  // and, as a device that pulls the sound at its own pace leaves the decoder time, mixes only after a
  // whole refill has begun since its last mix.
  std::atomic<bool> alone{false};
  std::atomic<int64_t> heardMixes{0};
  std::vector<int16_t> heard;
  std::thread device([&] {
    std::vector<int16_t> out(1024 * 2);
    while (!done.load()) {
      const bool keep = alone.load();
      if (keep) {
        const int64_t seen = refills.load();
        while (refills.load() < seen + 2 && !done.load()) std::this_thread::yield();
        if (done.load()) break;
      }
      m.Mix(out.data(), 1024);
      if (keep) {
        heard.insert(heard.end(), out.begin(), out.end());
        heardMixes.fetch_add(1);
      }
    }
  });
  std::thread decoder([&] {
    while (!done.load()) {
      m.Refill();
      refills.fetch_add(1);
    }
  });
  // The game thread's work begins once the device thread mixes: on a busy machine the device thread may
  // not run for a while, and the work alone would not meet it.
  while (m.MixCalls() == 0) std::this_thread::yield();

  uint32_t dice = 1;
  auto roll = [&dice](uint32_t sides) {
    dice = dice * 1103515245u + 12345u;
    return (dice >> 16) % sides;
  };
  // Whatever the other threads do meanwhile, the game thread's answers follow from its own calls: a
  // loop just started plays and has no end, a play once has at most its clip's length left, and a clip
  // just stopped or replaced plays no more.
  int playing = 0;
  int wrong = 0;
  for (int i = 0; i < 20000; ++i) {
    const size_t index = roll(static_cast<uint32_t>(clips.size()));
    const int clip = clips[index];
    switch (roll(8)) {
      case 0:
      case 1:
      case 2: {
        const bool loop = roll(2) == 0;
        const int64_t voice = m.Play(clip, loop);
        const int64_t left = m.VoiceRemaining(voice);
        if (loop) {
          wrong += !m.IsPlaying(clip) || !m.VoiceActive(voice) || left != -1;
        } else {
          const int64_t length = (clip == once ? onceSource : sources[index])->Frames();
          wrong += left < 0 || left > length;
        }
        break;
      }
      case 3:
        m.Stop(clip);
        wrong += m.IsPlaying(clip);
        break;
      case 4:
        onceSource = sources[roll(static_cast<uint32_t>(sources.size()))];
        wrong += !m.ReplaceClip(once, onceSource, 1);
        wrong += m.IsPlaying(once);
        break;
      case 5:
        playing += m.IsPlaying(clip);
        break;
      case 6:
        m.SetPaused(roll(4) == 0);
        break;
      default:
        if (roll(50) == 0) {
          m.StopAll();
          for (int c : clips) wrong += m.IsPlaying(c);
        }
        break;
    }
  }
  EXPECT_GT(playing, 0);
  EXPECT_EQ(wrong, 0) << "answers that contradict the game thread's own calls";

  // Then the counted clip alone, from the mixer as the game thread left it, while the game thread keeps
  // playing, stopping and replacing the silent clips and the one-voice clip (without playing it).
  m.SetPaused(false);
  m.StopAll();
  const int64_t stopped = m.MixCalls();
  while (m.MixCalls() < stopped + 2) std::this_thread::yield();  // every stop has faded out
  alone = true;
  WaitUntil(heardMixes, 1);
  EXPECT_GT(m.Play(counted, false), 0);
  while (m.IsPlaying(counted)) {
    const int clip = silent[roll(2)];
    switch (roll(3)) {
      case 0:
        m.Play(clip, roll(2) == 0);
        break;
      case 1:
        m.Stop(clip);
        break;
      default:
        m.ReplaceClip(once, sources[roll(static_cast<uint32_t>(sources.size()))], 1);
        break;
    }
  }
  WaitUntil(heardMixes, heardMixes.load() + 2);  // the mix that played its end, and one after it
  done = true;
  device.join();
  decoder.join();

  // Silence, then every frame of the clip in order in both channels, then silence again.
  const int64_t frames = static_cast<int64_t>(heard.size()) / 2;
  int64_t start = 0;
  while (start < frames && heard[2 * start] == 0 && heard[2 * start + 1] == 0) ++start;
  ASSERT_GE(frames, start + kCountedFrames) << "the counted clip was not heard to its end";
  const auto expected = [&](int64_t i) {
    const int64_t at = i - start;
    return at >= 0 && at < kCountedFrames ? Counted(at) : int16_t{0};
  };
  int64_t mismatches = 0;
  int64_t first = -1;
  for (int64_t i = 0; i < frames; ++i) {
    if (heard[2 * i] == expected(i) && heard[2 * i + 1] == expected(i)) continue;
    if (mismatches++ == 0) first = i;
  }
  EXPECT_EQ(mismatches, 0) << "first at frame " << first - start << " of the clip: heard " << heard[2 * first]
                           << " and " << heard[2 * first + 1] << " for " << expected(first);
}

}  // namespace
