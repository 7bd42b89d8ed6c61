// Ogg clips: decoded as they play, with the length the file states and the mixer's format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "fixtures.h"
#include "kit/sound_decode.h"

namespace {

// The loudest sample of `frames` frames read from `clip` in pieces of `piece` frames.
int Peak(kit::ClipSource& clip, int64_t frames, int piece) {
  std::vector<int16_t> out(static_cast<size_t>(piece) * 2);
  int peak = 0;
  for (int64_t at = 0; at < frames; at += piece) {
    const int n = static_cast<int>(std::min<int64_t>(piece, frames - at));
    clip.Read(at, out.data(), n);
    for (int i = 0; i < 2 * n; ++i) peak = std::max(peak, std::abs(static_cast<int>(out[i])));
  }
  return peak;
}

TEST(KitSound, ClipsOfAnyRateAndLayoutBecomeStereoAtTheMixRate) {
  const std::string dir = fixtures::TempDir();
  struct Case {
    int rate;
    int channels;
    int64_t frames;
  };
  for (const Case& c : {Case{44100, 2, 100000}, Case{22050, 1, 30000}, Case{48000, 2, 96000}}) {
    SCOPED_TRACE(c.rate);
    fixtures::WriteOgg(dir + "/s.ogg", c.frames, c.rate, c.channels);
    std::string why;
    auto clip = kit::DecodeOggFile(dir + "/s.ogg", &why);
    ASSERT_TRUE(clip) << why;
    const int64_t expected = c.frames * 44100 / c.rate;
    EXPECT_EQ(clip->Frames(), expected);
    // The fixture is a sine at a quarter of full scale, whatever the piece size the mixer asks for.
    for (int piece : {1, 735, 4096}) EXPECT_NEAR(Peak(*clip, expected, piece), 8192, 1200) << piece;
  }
}

TEST(KitSound, UnplayableFilesAreRefusedWithAReason) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/good.ogg", 44100, 44100, 2);
  const std::string good = fixtures::ReadBytes(dir + "/good.ogg");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"garbage", "RIFF....WAVEfmt "},
      {"headers cut", good.substr(0, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::WriteBytes(dir + "/c.ogg", c.bytes);
    std::string why;
    EXPECT_FALSE(kit::DecodeOggFile(dir + "/c.ogg", &why));
    EXPECT_FALSE(why.empty());
  }
  // Not files at all: nothing to read, and a pipe with no writer must not stall the load.
  std::filesystem::create_directory(dir + "/folder.ogg");
  ASSERT_EQ(mkfifo((dir + "/pipe.ogg").c_str(), 0600), 0);
  for (const char* name : {"missing.ogg", "folder.ogg", "pipe.ogg"}) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_FALSE(kit::DecodeOggFile(dir + "/" + name, &why));
    EXPECT_EQ(why, "cannot open the file");
  }
}

TEST(KitSound, ATruncatedStreamPlaysWhatItHasThenSilence) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteOgg(dir + "/long.ogg", 441000, 44100, 2);
  const std::string good = fixtures::ReadBytes(dir + "/long.ogg");
  fixtures::WriteBytes(dir + "/cut.ogg", good.substr(0, good.size() / 2));
  std::string why;
  auto clip = kit::DecodeOggFile(dir + "/cut.ogg", &why);
  ASSERT_TRUE(clip) << why;
  EXPECT_GT(clip->Frames(), 0);
  EXPECT_LE(clip->Frames(), 441000);
  EXPECT_GT(Peak(*clip, clip->Frames(), 4096), 0);
}

}  // namespace
