// The mixer from three threads at once, as beside an audio device: the game thread plays, stops and
// replaces clips as fast as it can while another thread mixes and a third refills the long clips'
// rings. ./test.sh runs it under ThreadSanitizer too, which reports any access the threads share
// without order.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "counted_clip.h"
#include "fixtures.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"

namespace {

TEST(KitMixerThreads, TheGameThreadPlaysStopsAndReplacesWhileAnotherMixes) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/long.ogg", 22050 * 11, 22050, 1);  // streamed, converted
  fixtures::WriteOgg(dir + "/short.ogg", 44100, 44100, 2);      // held whole
  std::string why;
  const std::vector<std::shared_ptr<kit::ClipSource>> sources = {
      kit::LoadOggClip(dir + "/long.ogg", &why),
      kit::LoadOggClip(dir + "/short.ogg", &why),
      std::make_shared<fixtures::CountedClip>(3 * kit::kMixRate, kit::kMixRate / 2),
      std::make_shared<kit::ClipSource>(std::vector<int16_t>(2000, 100)),
  };
  for (const auto& s : sources) ASSERT_TRUE(s) << why;

  kit::Mixer m;
  std::vector<int> clips;
  for (const auto& s : sources) clips.push_back(m.AddClip(s, 3));
  const int once = m.AddClip(sources[1], 1);
  clips.push_back(once);

  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<int16_t> out(1024 * 2);
    while (!done.load()) m.Mix(out.data(), 1024);
  });
  std::thread decoder([&] {
    while (!done.load()) m.Refill();
  });
  // The game thread's work begins once the device thread mixes: on a busy machine the device thread may
  // not run for a while, and the work alone would not meet it.
  while (m.MixCalls() == 0) std::this_thread::yield();

  uint32_t dice = 1;
  auto roll = [&dice](uint32_t sides) {
    dice = dice * 1103515245u + 12345u;
    return (dice >> 16) % sides;
  };
  int playing = 0;
  for (int i = 0; i < 20000; ++i) {
    const int clip = clips[roll(static_cast<uint32_t>(clips.size()))];
    switch (roll(8)) {
      case 0:
      case 1:
      case 2:
        m.Play(clip, roll(2) == 0);
        break;
      case 3:
        m.Stop(clip);
        break;
      case 4:
        m.ReplaceClip(once, sources[roll(static_cast<uint32_t>(sources.size()))], 1);
        break;
      case 5:
        playing += m.IsPlaying(clip);
        break;
      case 6:
        m.SetPaused(roll(4) == 0);
        break;
      default:
        if (roll(50) == 0) m.StopAll();
        break;
    }
  }
  done = true;
  device.join();
  decoder.join();
  EXPECT_GT(playing, 0);
}

}  // namespace
