// The headless stage: scripted keys, the window's life and virtual time.
#include "kit/headless/headless.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "kit/kit.h"
#include "kit/sound/mixer.h"

namespace {

using Kind = kit::ScriptLine::Kind;

kit::ScriptLine Keys(int64_t frames, std::vector<int> keys = {}) { return {Kind::Keys, frames, keys, -1}; }
kit::ScriptLine Close(int64_t ms = -1) { return {Kind::Close, 0, {}, ms}; }
kit::ScriptLine Inactive(int64_t ms) { return {Kind::Inactive, 0, {}, ms}; }

// Runs the Frame protocol until it fails; returns how many frames read the keyboard.
int Frames(std::vector<std::vector<int>>* seen = nullptr) {
  int n = 0;
  unsigned char keys[256];
  while (PresentFrame() == 0 && PumpMessages() == 0 && ClearFrame() == 0 && ReadKeyboard(keys) == 0) {
    ++n;
    if (seen) {
      seen->emplace_back();
      for (int i = 0; i < 256; ++i) {
        if (keys[i]) seen->back().push_back(i);
      }
    }
  }
  return n;
}

void Open(std::vector<kit::ScriptLine> script, int64_t epoch = kit::kDefaultEpoch, bool audio = false) {
  kit::HeadlessOptions options;
  options.script = std::move(script);
  options.epoch = epoch;
  options.recordAudio = audio;
  kit::UseHeadless(options);
  ASSERT_EQ(KitInit(), 0);
}

TEST(KitHeadless, EachFrameReadsItsKeysAndTheScriptsEndClosesTheWindow) {
  Open({Keys(2, {57}), Keys(1), Keys(1, {1, 200})});
  std::vector<std::vector<int>> seen;
  EXPECT_EQ(Frames(&seen), 4);
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{57}, {57}, {}, {1, 200}}));
  // Four successful presents; the fifth fails and adds nothing.
  EXPECT_EQ(GameTime(), 4 * kit::kTicksPerFrame);
  KitEnd();
}

TEST(KitHeadless, AnEmptyScriptIsClosedFromTheStart) {
  Open({});
  EXPECT_EQ(PresentFrame(), -1);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(GameTime(), 0);
  KitEnd();
}

TEST(KitHeadless, ALaterCloseLetsTheNextPresentThroughButNotThePump) {
  Open({Keys(1), Close(5), Keys(10)});
  EXPECT_EQ(Frames(), 1);
  // The close comes 5 ms after the first frame: the next present still shows, its pump sees the close.
  EXPECT_EQ(GameTime(), 2 * kit::kTicksPerFrame);
  KitEnd();
}

TEST(KitHeadless, SleepAndCalendarFollowVirtualTime) {
  Open({Keys(100)}, 1000);
  EXPECT_EQ(CalendarSeconds(), 1000);
  Sleep(999);  // 44055.9 ticks, rounded down
  EXPECT_EQ(GameTime(), 44055);
  EXPECT_EQ(CalendarSeconds(), 1000);
  Sleep(1);
  EXPECT_EQ(GameTime(), 44099);
  EXPECT_EQ(CalendarSeconds(), 1000);
  Sleep(500);
  EXPECT_EQ(GameTime(), 44099 + 22050);
  EXPECT_EQ(CalendarSeconds(), 1001);
  KitEnd();
}

TEST(KitHeadless, AWaitingPlayLastsTheClipsLengthAtAnyRate) {
  const std::string dir = fixtures::TempDir();
  struct Case {
    int rate;
    int channels;
    int64_t frames;
  };
  for (const Case& c : {Case{44100, 2, 22050}, Case{22050, 1, 10000}, Case{48000, 2, 4801}}) {
    SCOPED_TRACE(c.rate);
    fixtures::WriteOgg(dir + "/s.ogg", c.frames, c.rate, c.channels);
    Open({Keys(10)});
    const int clip = LoadSoundClip((dir + "/s.ogg").c_str(), 3, -1);
    ASSERT_GE(clip, 0);
    EXPECT_EQ(PlaySoundClip(clip, 0, 1), 0);
    EXPECT_EQ(GameTime(), c.frames * 44100 / c.rate);
    EXPECT_EQ(IsClipPlaying(clip), 0);
    EXPECT_EQ(PlaySoundFileOnce((dir + "/s.ogg").c_str(), 0), 0);
    EXPECT_EQ(GameTime(), 2 * (c.frames * 44100 / c.rate));
    KitEnd();
  }
}

TEST(KitHeadless, ACloseCutsAWaitingPlayShortButNotASleep) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/s.ogg", 44100, 44100, 2);
  Open({Keys(1), Close(100)});
  unsigned char keys[256];
  ASSERT_EQ(ReadKeyboard(keys), 0);
  Sleep(50);
  EXPECT_EQ(GameTime(), 2205);
  EXPECT_EQ(PlaySoundFileOnce((dir + "/s.ogg").c_str(), 0), 0);
  EXPECT_EQ(GameTime(), 4410);  // 100 ms after the frame, not a second
  Sleep(1000);                  // a sleep does not notice the close
  EXPECT_EQ(GameTime(), 4410 + 44100);
  EXPECT_EQ(PresentFrame(), -1);
  KitEnd();
}

TEST(KitHeadless, InactiveWindowHoldsThePumpAndPausesTheSound) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/s.ogg", 44100, 44100, 2);
  Open({Keys(1), Inactive(2000), Keys(1)}, kit::kDefaultEpoch, true);
  const int clip = LoadSoundClip((dir + "/s.ogg").c_str(), 3, -1);
  unsigned char keys[256];
  ASSERT_EQ(ReadKeyboard(keys), 0);
  PlaySoundClip(clip, 1, 1);
  ASSERT_EQ(PresentFrame(), 0);
  ASSERT_EQ(PumpMessages(), 0);
  EXPECT_EQ(GameTime(), 735 + 88200);
  // The clip has only played during the one frame: the pause held the rest, after a fade of 5 ms.
  EXPECT_EQ(IsClipPlaying(clip), 1);
  const auto& audio = kit::HeadlessAudio();
  ASSERT_EQ(audio.size(), static_cast<size_t>(2 * (735 + 88200)));
  EXPECT_NE(audio[2 * 735], 0);
  bool silentWhileInactive = true;
  for (size_t i = 2 * (735 + kit::Mixer::kFadeFrames); i < audio.size(); ++i)
    silentWhileInactive &= audio[i] == 0;
  EXPECT_TRUE(silentWhileInactive);
  KitEnd();
}

}  // namespace
