// Ogg clips: the length the file states, the mixer's format, short clips held whole and long ones
// streamed through the mixer with their memory flat however long they play.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>

#include "fixtures.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"

namespace {

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

// The clip played once through a mixer of its own, pulled in pieces of `piece` frames.
std::vector<int16_t> PlayOnce(std::shared_ptr<kit::ClipSource> clip, int piece) {
  kit::Mixer m;
  const int64_t frames = clip->Frames();
  m.Play(m.AddClip(std::move(clip), 1), false);
  return fixtures::Pull(m, frames, piece);
}

TEST(KitSound, ClipsOfAnyRateAndLayoutBecomeStereoAtTheMixRate) {
  const std::string dir = fixtures::TempDir();
  struct Case {
    int rate;
    int channels;
    int64_t frames;
    bool whole;  // up to 10 s: held whole; longer: streamed as it plays
  };
  for (const Case& c :
       {Case{44100, 2, 100000, true}, Case{22050, 1, 30000, true}, Case{48000, 2, 96000, true},
        Case{22050, 1, 22050 * 11, false}, Case{48000, 2, 48000 * 11, false}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.frames) + " frames");
    fixtures::WriteOgg(dir + "/s.ogg", c.frames, c.rate, c.channels);
    std::string why;
    auto clip = kit::LoadOggClip(dir + "/s.ogg", &why);
    ASSERT_TRUE(clip) << why;
    const int64_t expected = c.frames * 44100 / c.rate;
    EXPECT_EQ(clip->Frames(), expected);
    EXPECT_EQ(clip->HeadFrames() == clip->Frames(), c.whole);
    // The fixture is a sine at a quarter of full scale, and the same samples whatever the piece size
    // the mixer is pulled in.
    const auto played = PlayOnce(clip, 735);
    EXPECT_NEAR(Peak(played), 8192, 1200);
    for (int piece : {1, 4096}) EXPECT_EQ(PlayOnce(clip, piece), played) << piece;
  }
}

TEST(KitSound, UnplayableFilesAreRefusedWithAReason) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/good.ogg", 44100, 44100, 2);
  const std::string good = fixtures::ReadBytes(dir + "/good.ogg");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"garbage", "RIFF....WAVEfmt ", "not an Ogg Vorbis file"},
      {"headers cut", good.substr(0, 200), "not an Ogg Vorbis file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::WriteBytes(dir + "/c.ogg", c.bytes);
    std::string why;
    EXPECT_FALSE(kit::LoadOggClip(dir + "/c.ogg", &why));
    EXPECT_EQ(why, c.reason);
  }
}

// A stream cut short plays what it has, loop after loop.
TEST(KitSound, ATruncatedStreamPlaysWhatItHas) {
  const std::string dir = fixtures::TempDir();
  for (int64_t frames : {int64_t{441000}, int64_t{44100} * 30}) {
    SCOPED_TRACE(frames);
    fixtures::WriteOgg(dir + "/long.ogg", frames, 44100, 2);
    const std::string good = fixtures::ReadBytes(dir + "/long.ogg");
    fixtures::WriteBytes(dir + "/cut.ogg", good.substr(0, good.size() / 2));
    std::string why;
    auto clip = kit::LoadOggClip(dir + "/cut.ogg", &why);
    ASSERT_TRUE(clip) << why;
    const int64_t length = clip->Frames();
    EXPECT_GT(length, 0);
    EXPECT_LE(length, frames);
    kit::Mixer m;
    m.Play(m.AddClip(clip, 1), true);
    const auto out = fixtures::Pull(m, 2 * length);
    EXPECT_NEAR(Peak(out), 8192, 1200);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2 * length, out.begin() + 2 * length));
  }
}

int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// A long clip played many times round keeps only its head and a ring per voice: the heap holds far
// less than the decoded clip, and every cycle sounds the same as the first.
TEST(KitSound, ALongClipLoopsWithItsMemoryFlat) {
  const std::string dir = fixtures::TempDir();
  const int64_t length = int64_t{44100} * 30;  // 5.3 MB decoded
  fixtures::WriteOgg(dir + "/long.ogg", length, 44100, 2);
  std::string why;
  auto clip = kit::LoadOggClip(dir + "/long.ogg", &why);
  ASSERT_TRUE(clip) << why;
  kit::Mixer m;
  const int id = m.AddClip(std::move(clip), 1);
  // The first cycle is kept to compare the others with; the rest is mixed a piece at a time.
  std::vector<int16_t> first(static_cast<size_t>(length) * 2);
  std::vector<int16_t> piece(1024 * 2);
  const int64_t before = HeapInUse();
  m.Play(id, true);
  int64_t most = 0;
  int64_t differing = 0;
  for (int cycle = 0; cycle < 4; ++cycle) {
    for (int64_t at = 0; at < length; at += 1024) {
      const int n = static_cast<int>(std::min<int64_t>(1024, length - at));
      m.Refill();
      m.Mix(cycle == 0 ? first.data() + at * 2 : piece.data(), n);
      if (cycle > 0) differing += !std::equal(piece.begin(), piece.begin() + 2 * n, first.begin() + at * 2);
    }
    most = std::max(most, HeapInUse() - before);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(Peak(first), 0);
  EXPECT_LT(most, int64_t{1} << 20) << "the heap grew by " << most << " bytes";
}

}  // namespace
