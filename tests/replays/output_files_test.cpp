// The files yokero-sim writes besides the trace.
#include "replay/output_files.h"

#include <gtest/gtest.h>

#include "../kit/fixtures.h"

namespace {

TEST(OutputFiles, WavFileStatesItsSizesAndRefusesAFolderThatIsNotThere) {
  const std::string dir = fixtures::TempDir();
  const std::vector<int16_t> stereo = {1, -1, 0x1234, -0x1234};
  ASSERT_TRUE(replay::WriteWav(dir + "/s.wav", stereo));
  const std::string bytes = fixtures::ReadBytes(dir + "/s.wav");
  ASSERT_EQ(bytes.size(), 44u + 8u);
  const auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(4), 44u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[46]), 0xFF);  // -1, little-endian
  EXPECT_FALSE(replay::WriteWav(dir + "/missing/s.wav", stereo));
}

}  // namespace
