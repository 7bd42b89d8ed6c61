// Decoding pictures: what each kind of file gives, and the files that must be refused.
#include "kit/assets/picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "fixtures.h"

namespace {

// A 1 x 1 PNG whose header is rewritten to declare `width` x `height` (with a valid checksum), as a hostile
// file that asks for a huge picture would.
std::string PngDeclaring(const std::string& dir, uint32_t width, uint32_t height) {
  const std::string path = dir + "/small.png";
  fixtures::WritePng(path, 1, 1, {0xFF102030}, true);
  std::string bytes = fixtures::ReadBytes(path);
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height big-endian.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return bytes;
}

TEST(KitPicture, AlphaIsKeptAndBlackIsTransparentOnlyWithoutAlpha) {
  const std::string dir = fixtures::TempDir();
  const std::vector<uint32_t> pixels = {0xFF000000, 0x80FF0000, 0x0000FF00, 0xFF0000FF};
  fixtures::WritePng(dir + "/alpha.png", 2, 2, pixels, true);
  fixtures::WritePng(dir + "/plain.png", 2, 2, pixels, false);

  auto withAlpha = kit::DecodePngFile(dir + "/alpha.png", nullptr);
  ASSERT_TRUE(withAlpha);
  EXPECT_EQ(withAlpha->width, 2);
  EXPECT_EQ(withAlpha->height, 2);
  EXPECT_EQ(withAlpha->argb, pixels);

  auto plain = kit::DecodePngFile(dir + "/plain.png", nullptr);
  ASSERT_TRUE(plain);
  // Pure black becomes transparent; every other colour is opaque whatever alpha it was written with.
  EXPECT_EQ(plain->argb, (std::vector<uint32_t>{0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
}

TEST(KitPicture, UnreadableFilesAreRefusedWithAReason) {
  const std::string dir = fixtures::TempDir();
  fixtures::WritePng(dir + "/good.png", 8, 8, std::vector<uint32_t>(64, 0xFF336699), true);
  const std::string good = fixtures::ReadBytes(dir + "/good.png");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"garbage", "this is not a picture at all", "not a PNG"},
      {"truncated", good.substr(0, good.size() / 2), ""},
      {"signature only", good.substr(0, 8), ""},
      {"too wide", PngDeclaring(dir, 4097, 16), "4096"},
      {"too tall", PngDeclaring(dir, 16, 100000), "4096"},
      {"zero size", PngDeclaring(dir, 0, 0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/case.png";
    fixtures::WriteBytes(path, c.bytes);
    std::string why;
    EXPECT_FALSE(kit::DecodePngFile(path, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(kit::DecodePngFile(dir + "/missing.png", &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
