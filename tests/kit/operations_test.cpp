// The kit's results as the game relies on them: 0 done, -1 failed, and -1 handles rejected everywhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "kit/backend.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"

namespace {

// Each test gets a fresh directory holding a readable picture, a tenth of a second of sound (4410
// frames at 44100), a malformed sound and an empty picture file, and then a kit opened without a
// display. Closing the kit after each test matters because a second KitInit is refused while a
// window is open.
class KitOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixtures::TempDir();
    fixtures::WritePng(dir_ + "/a.png", 2, 2, std::vector<uint32_t>(4, 0xFF112233), true);
    fixtures::WriteOgg(dir_ + "/a.ogg", 4410, 44100, 2);
    fixtures::WriteBytes(dir_ + "/bad.ogg", "OggS but not really a sound");
    fixtures::WriteBytes(dir_ + "/empty.png", "");
    kit::HeadlessOptions options;
    options.script = {{kit::ScriptLine::Kind::Keys, 100, {}, -1}};
    kit::UseHeadless(options);
    // The headless options have to be in place before this call. A fatal failure here skips the
    // test body, though TearDown still runs.
    ASSERT_EQ(KitInit(), 0);
  }
  void TearDown() override { KitEnd(); }
  std::string dir_;
};

TEST_F(KitOperations, GoodHandlesWork) {
  const int picture = LoadPicture((dir_ + "/a.png").c_str(), 0);
  const int clip = LoadSoundClip((dir_ + "/a.ogg").c_str(), 3, -1);
  // Fatal checks, because every later call that takes a handle would fail too if a load had
  // returned -1.
  ASSERT_GE(picture, 0);
  ASSERT_GE(clip, 0);
  EXPECT_EQ(SetBackgroundColour(255, 255, 255), 0);
  EXPECT_EQ(SelectDrawTarget(-2), 0);
  EXPECT_EQ(DrawPicture(10, 10, picture, 1), 0);
  EXPECT_EQ(IsClipPlaying(clip), 0);
  EXPECT_EQ(PlaySoundClip(clip, 3, 1), 0);
  EXPECT_EQ(IsClipPlaying(clip), 1);
  EXPECT_EQ(StopSoundClip(clip), 0);
  EXPECT_EQ(IsClipPlaying(clip), 0);
  EXPECT_EQ(PlaySoundFileOnce((dir_ + "/a.ogg").c_str(), 1), 0);
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(ClearFrame(), 0);
  unsigned char keys[256];
  EXPECT_EQ(ReadKeyboard(keys), 0);
}

TEST_F(KitOperations, UnreadableFilesGiveMinusOne) {
  // The last name in each list is a readable file of the other kind, so the loaders must judge
  // content and not just whether the file opens.
  for (const char* name : {"/missing.png", "/empty.png", "/a.ogg"}) {
    EXPECT_EQ(LoadPicture((dir_ + name).c_str(), 0), -1) << name;
  }
  for (const char* name : {"/missing.ogg", "/bad.ogg", "/a.png"}) {
    EXPECT_EQ(LoadSoundClip((dir_ + name).c_str(), 3, -1), -1) << name;
    EXPECT_EQ(PlaySoundFileOnce((dir_ + name).c_str(), 0), -1) << name;
  }
}

TEST_F(KitOperations, BadHandlesAreRejectedByEveryCall) {
  const int picture = LoadPicture((dir_ + "/a.png").c_str(), 0);
  const int clip = LoadSoundClip((dir_ + "/a.ogg").c_str(), 3, -1);
  // Each value goes to both picture and sound calls, so neither sum may land on the other kind's
  // handle: with picture 0 and clip 1, picture + 1 would be a valid clip. The value -2 is refused
  // here although SelectDrawTarget accepts it.
  for (int bad : {-1, -2, picture + 1, clip + 1, 1 << 30}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(DrawPicture(0, 0, bad, 1), -1);
    EXPECT_EQ(PlaySoundClip(bad, 1, 1), -1);
    EXPECT_EQ(PlaySoundClip(bad, 0, 1), -1);
    EXPECT_EQ(StopSoundClip(bad), -1);
    EXPECT_EQ(IsClipPlaying(bad), -1);  // never 0: a cue must not take a broken clip for a silent one
  }
  // The handle is good, so only the mode can cause this -1.
  EXPECT_EQ(PlaySoundClip(clip, 2, 1), -1);  // no such mode
  EXPECT_EQ(SelectDrawTarget(0), -1);
}

// A sound file still on its way (the page's music) loads as a clip that only loops, silent until the
// file comes; then its loop sounds from where it is in time, and it still only loops.
TEST(KitComingSound, LoopsInSilenceUntilItComesThenSoundsInPlace) {
  const std::string dir = fixtures::TempDir();
  const std::string music = dir + "/music.ogg";
  kit::HeadlessOptions options;
  options.script = {{kit::ScriptLine::Kind::Keys, 1000, {}, -1}};
  options.recordAudio = true;
  // The file does not exist yet; naming it here is what lets the load below succeed where a
  // missing file otherwise gives -1.
  options.soundsComing = {music};
  kit::UseHeadless(options);
  ASSERT_EQ(KitInit(), 0);
  const int clip = LoadSoundClip(music.c_str(), 3, -1);
  ASSERT_GE(clip, 0);
  EXPECT_EQ(IsClipPlaying(clip), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(PlaySoundClip(clip, kPlayOnce, 1), -1);
  EXPECT_EQ(PlaySoundClip(clip, kPlayAndWait, 1), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("only loops"), std::string::npos);
  EXPECT_EQ(PlaySoundClip(clip, kPlayLooped, 1), 0);
  EXPECT_EQ(IsClipPlaying(clip), 1);
  unsigned char keys[256];
  const auto frame = [&keys] {
    return PresentFrame() == 0 && PumpMessages() == 0 && ReadKeyboard(keys) == 0;
  };
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(frame());
  // Marks where the silent part of the recording ends, so the later search looks only at samples
  // mixed after the file came.
  const size_t silentUpTo = kit::HeadlessAudio().size();
  for (size_t i = 0; i < silentUpTo; ++i) ASSERT_EQ(kit::HeadlessAudio()[i], 0) << i;
  // The file must be complete on disk before its arrival is announced.
  fixtures::WriteOgg(music, 44100, 44100, 2);
  kit::SoundFileArrived(music.c_str());
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(frame());
  const auto& audio = kit::HeadlessAudio();
  EXPECT_TRUE(std::any_of(audio.begin() + static_cast<ptrdiff_t>(silentUpTo), audio.end(),
                          [](int16_t s) { return s != 0; }));
  EXPECT_EQ(IsClipPlaying(clip), 1);
  EXPECT_EQ(PlaySoundClip(clip, kPlayOnce, 1), -1);
  EXPECT_EQ(KitEnd(), 0);
}

// Needs a process with no kit open, which holds because the tests before it end theirs.
TEST(KitLifecycle, CallsBeforeInitFailAndInitCanBeRepeated) {
  unsigned char keys[256];
  EXPECT_EQ(PresentFrame(), -1);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(ClearFrame(), -1);
  EXPECT_EQ(ReadKeyboard(keys), -1);
  EXPECT_EQ(LoadPicture("nothing.png", 0), -1);
  EXPECT_EQ(KitEnd(), -1);
  for (int round = 0; round < 2; ++round) {
    kit::UseHeadless({});
    ASSERT_EQ(KitInit(), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(KitInit(), -1);  // one window at a time, and a line that says so
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "yokero: cannot start: the window is already open\n");
    // The refused second KitInit must leave the first window open, so this close still succeeds.
    EXPECT_EQ(KitEnd(), 0);
  }
  kit::HeadlessOptions failing;
  failing.openFails = true;
  kit::UseHeadless(failing);
  EXPECT_EQ(KitInit(), -1);
  // A failed open leaves the kit as if never started.
  EXPECT_EQ(PresentFrame(), -1);
}

TEST(KitLifecycle, ExitUnwindsToTheRunnerWithItsCode) {
  // The 7 would come back if ExitProgram returned to its caller.
  const int code = KitRun([] {
    ExitProgram(1);
    return 7;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(KitRun([] { return -1; }), -1);
}

}  // namespace
