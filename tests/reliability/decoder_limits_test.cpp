// Hostile pictures and sounds: whatever a file declares, a load either gives a working handle or -1 with
// one line on stderr that names the file and the reason. A file beyond the limits (4096 x 4096 pixels;
// 1 or 2 channels, 8 to 192 kHz, up to 60 minutes) is refused by its header, before decoding; a sound the
// game waits for lasts what it decodes to, and a minute at most.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../kit/fixtures.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kCorpus = test_paths::FuzzCorpusDir();

struct Outcome {
  int handle;
  std::string stderrText;
};

// Loads `path` as a picture or a sound clip in a fresh headless kit, capturing what the kit says.
Outcome Load(const std::string& path, bool picture) {
  kit::UseHeadless({});
  EXPECT_EQ(KitInit(), 0);
  testing::internal::CaptureStderr();
  const int handle = picture ? LoadPicture(path.c_str(), 0) : LoadSoundClip(path.c_str(), 3, -1);
  Outcome outcome{handle, testing::internal::GetCapturedStderr()};
  KitEnd();
  return outcome;
}

void ExpectOneLineNaming(const Outcome& outcome, const std::string& path, const std::string& reason) {
  EXPECT_EQ(outcome.handle, -1);
  const std::string& text = outcome.stderrText;
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  EXPECT_NE(text.find(path), std::string::npos) << text;
  EXPECT_NE(text.find(reason), std::string::npos) << text;
}

// The Ogg file with the granule position of its last page set to `frames`, so it declares that length.
std::string DeclaringLength(std::string ogg, int64_t frames) {
  const size_t last = ogg.rfind("OggS");
  std::vector<unsigned char> page(ogg.begin() + static_cast<std::ptrdiff_t>(last), ogg.end());
  for (int i = 0; i < 8; ++i)
    page[6 + i] = static_cast<unsigned char>(static_cast<uint64_t>(frames) >> (8 * i));
  const size_t headerLength = 27 + page[26];
  ogg_page p{page.data(), static_cast<long>(headerLength), page.data() + headerLength,
             static_cast<long>(page.size() - headerLength)};
  ogg_page_checksum_set(&p);
  return ogg.substr(0, last) + std::string(page.begin(), page.end());
}

// The Ogg file with every page moved to stream `serial`, so that it can follow another one as a chain.
std::string WithSerial(std::string ogg, uint32_t serial) {
  for (size_t at = 0; at + 27 <= ogg.size();) {
    auto* page = reinterpret_cast<unsigned char*>(&ogg[at]);
    for (int i = 0; i < 4; ++i) page[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
    const size_t headerLength = 27 + page[26];
    size_t bodyLength = 0;
    for (size_t i = 27; i < headerLength; ++i) bodyLength += page[i];
    ogg_page p{page, static_cast<long>(headerLength), page + headerLength, static_cast<long>(bodyLength)};
    ogg_page_checksum_set(&p);
    at += headerLength + bodyLength;
  }
  return ogg;
}

struct RefusedFile {
  const char* file;  // under the fuzz corpus
  const char* reason;
};

// The file's name without its extension, as a test name.
std::string CaseName(const testing::TestParamInfo<RefusedFile>& info) {
  std::string name = info.param.file;
  return name.substr(0, name.find('.'));
}

class RefusedPicture : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedPicture, GivesMinusOneAndOneLine) {
  const std::string path = kCorpus + "/png/" + GetParam().file;
  ExpectOneLineNaming(Load(path, true), path, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RefusedPicture,
                         testing::Values(RefusedFile{"declared_5000x5000.png", "larger than 4096 x 4096"},
                                         RefusedFile{"declared_4096x4097.png", "larger than 4096 x 4096"},
                                         RefusedFile{"declared_0x2.png", ""},
                                         RefusedFile{"empty.png", "the file is empty"},
                                         RefusedFile{"signature_only.png", "ends too early"},
                                         RefusedFile{"cut_short.png", ""},
                                         RefusedFile{"damaged_data.png", ""}),
                         CaseName);

class RefusedSound : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedSound, GivesMinusOneAndOneLine) {
  const std::string path = kCorpus + "/ogg/" + GetParam().file;
  ExpectOneLineNaming(Load(path, false), path, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RefusedSound,
                         testing::Values(RefusedFile{"three_channels.ogg", "only mono and stereo"},
                                         RefusedFile{"chained_three_channels.ogg", "only mono and stereo"},
                                         RefusedFile{"declared_rate_7000.ogg", "outside 8 to 192 kHz"},
                                         RefusedFile{"declared_rate_200000.ogg", "outside 8 to 192 kHz"},
                                         RefusedFile{"declared_endless.ogg", "longer than 60 minutes"},
                                         RefusedFile{"empty.ogg", "the file is empty"},
                                         RefusedFile{"capture_then_garbage.ogg", "not an Ogg Vorbis"},
                                         RefusedFile{"headers_fail_after_first_page.ogg",
                                                     "not an Ogg Vorbis"}),
                         CaseName);

TEST(DecoderLimits, PicturesUpTo4096OnEachSide) {
  const std::string dir = fixtures::TempDir();
  struct Case {
    int width, height;
    bool loads;
  };
  for (const Case& c :
       {Case{4096, 1, true}, Case{1, 4096, true}, Case{4097, 1, false}, Case{1, 4097, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string path = dir + "/side.png";
    fixtures::WritePng(path, c.width, c.height, std::vector<uint32_t>(size_t(c.width) * c.height, 0xFF808080),
                       true);
    const Outcome outcome = Load(path, true);
    if (c.loads) {
      EXPECT_GE(outcome.handle, 0) << outcome.stderrText;
      EXPECT_EQ(outcome.stderrText, "");
    } else {
      ExpectOneLineNaming(outcome, path, "larger than 4096 x 4096");
    }
  }
}

// Four pictures of the largest size hold 256 MiB of pixels between them, all the kit keeps for pictures:
// a fifth is refused with one line, as a broken picture is, until KitEnd gives the pixels back.
TEST(DecoderLimits, PicturesTogetherUpTo256MiBOfPixels) {
  const std::string path = fixtures::TempDir() + "/large.png";
  fixtures::WritePng(path, 4096, 4096, std::vector<uint32_t>(size_t{4096} * 4096, 0xFF808080), true);
  kit::UseHeadless({});
  ASSERT_EQ(KitInit(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LoadPicture(path.c_str(), 0), i);
  testing::internal::CaptureStderr();
  const Outcome fifth{LoadPicture(path.c_str(), 0), testing::internal::GetCapturedStderr()};
  ExpectOneLineNaming(fifth, path, "the pictures together would hold more than 256 MiB of pixels");
  KitEnd();
  kit::UseHeadless({});
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(LoadPicture(path.c_str(), 0), 0);
  KitEnd();
}

TEST(DecoderLimits, SoundsUpTo60MinutesAt8To192Kilohertz) {
  const std::string dir = fixtures::TempDir();
  // Long enough for several pages, so that only the last one states the length.
  fixtures::WriteOgg(dir + "/short.ogg", 88200, 44100, 2);
  const std::string shortClip = fixtures::ReadBytes(dir + "/short.ogg");
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const int64_t hour = int64_t{44100} * 3600;
  const Case cases[] = {
      {"60 minutes declared", DeclaringLength(shortClip, hour - 4096), true},
      {"61 minutes declared", DeclaringLength(shortClip, hour + 44100 * 60), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/length.ogg";
    fixtures::WriteBytes(path, c.bytes);
    const Outcome outcome = Load(path, false);
    if (c.loads) {
      EXPECT_GE(outcome.handle, 0) << outcome.stderrText;
    } else {
      ExpectOneLineNaming(outcome, path, "longer than 60 minutes");
    }
  }
  for (int rate : {8000, 192000}) {
    SCOPED_TRACE(rate);
    fixtures::WriteOgg(dir + "/rate.ogg", rate / 10, rate, 1);
    const Outcome outcome = Load(dir + "/rate.ogg", false);
    EXPECT_GE(outcome.handle, 0) << outcome.stderrText;
  }
}

// How long a waiting play of the sound at `path` waits, in a fresh headless kit, and what the kit said:
// as the clear jingle plays (a clip of its own), or with `once` as the defeat plays its sound
// (PlaySoundFileOnce). The play must start unless `mayRefuse`.
int64_t WaitOf(const std::string& path, std::string* said, bool once = false, bool mayRefuse = false) {
  kit::HeadlessOptions options;
  options.script = {{kit::ScriptLine::Kind::Keys, 10, {}, -1}};
  kit::UseHeadless(options);
  EXPECT_EQ(KitInit(), 0);
  testing::internal::CaptureStderr();
  const int played = once ? PlaySoundFileOnce(path.c_str(), kPlayAndWait)
                          : PlaySoundClip(LoadSoundClip(path.c_str(), 3, -1), kPlayAndWait, 1);
  if (!mayRefuse) {
    EXPECT_EQ(played, 0);
  }
  *said = testing::internal::GetCapturedStderr();
  const int64_t waited = GameTime();
  KitEnd();
  return waited;
}

// The length a file states is its last page's claim. The game's own defeat sound, its last page made to
// claim an hour or a minute more than it holds, waits what its packets hold: the true file's length, or a
// block more at most (the true last page cuts its last block short), and one line says so.
TEST(DecoderLimits, AWaitLastsNoLongerThanTheSoundHolds) {
  const std::string dir = fixtures::TempDir();
  const std::string good = fixtures::ReadBytes(test_paths::AssetsDir() + "/音楽/se.ogg");
  fixtures::WriteBytes(dir + "/good.ogg", good);
  std::string said;
  const int64_t goodWait = WaitOf(dir + "/good.ogg", &said);
  ASSERT_GT(goodWait, 0);
  EXPECT_EQ(said, "");
  for (const int64_t claim : {int64_t{44100} * 3600 - 1, goodWait + 44100 * 60}) {
    SCOPED_TRACE(claim);
    const std::string path = dir + "/forged.ogg";
    fixtures::WriteBytes(path, DeclaringLength(good, claim));
    const int64_t waited = WaitOf(path, &said);
    EXPECT_GE(waited, goodWait);
    EXPECT_LE(waited, goodWait + 2048);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the sound " + path + ": it claims to last "), std::string::npos) << said;
  }
}

// `ogg`'s headers followed by audio packets of one byte each, every one naming a long block and so
// claiming half a long block's samples, as many as claim `frames` (at the file's rate); the last page
// states what they claim.
std::string OneBytePackets(const std::string& ogg, int64_t frames) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
  std::memcpy(buffer, ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
  ogg_stream_state in;
  ogg_stream_state out;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  std::string made;
  const auto flush = [&made](ogg_stream_state& stream, bool all) {
    ogg_page page;
    while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      made.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
      made.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
  };
  ogg_page page;
  int headers = 0;
  while (headers < 3 && ogg_sync_pageout(&sync, &page) == 1) {
    if (ogg_page_bos(&page)) {
      ogg_stream_init(&in, ogg_page_serialno(&page));
      ogg_stream_init(&out, ogg_page_serialno(&page));
    }
    ogg_stream_pagein(&in, &page);
    ogg_packet packet;
    while (headers < 3 && ogg_stream_packetout(&in, &packet) == 1) {
      EXPECT_EQ(vorbis_synthesis_headerin(&info, &comment, &packet), 0);
      packet.granulepos = 0;
      ogg_stream_packetin(&out, &packet);
      ++headers;
    }
  }
  flush(out, true);
  // The first byte whose packet names a long block: an audio packet (its first bit clear) of a mode with
  // the long block.
  unsigned char mode = 0;
  for (int byte = 0; byte < 256; byte += 2) {
    ogg_packet probe{};
    unsigned char one = static_cast<unsigned char>(byte);
    probe.packet = &one;
    probe.bytes = 1;
    if (vorbis_packet_blocksize(&info, &probe) == vorbis_info_blocksize(&info, 1)) {
      mode = one;
      break;
    }
  }
  EXPECT_NE(mode, 0);
  const int64_t step = vorbis_info_blocksize(&info, 1) / 2;
  int64_t granule = 0;
  for (int64_t n = 0; granule + step <= frames; ++n) {
    unsigned char one = mode;
    ogg_packet packet{};
    packet.packet = &one;
    packet.bytes = 1;
    packet.packetno = 3 + n;
    if (n > 0) granule += step;
    packet.granulepos = granule;
    packet.e_o_s = granule + 2 * step > frames;
    ogg_stream_packetin(&out, &packet);
    flush(out, packet.e_o_s != 0);
  }
  ogg_stream_clear(&in);
  ogg_stream_clear(&out);
  ogg_sync_clear(&sync);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return made;
}

// `ogg` without its page number `drop` (counting from 0): a gap in the middle of the stream.
std::string WithoutPage(const std::string& ogg, int drop) {
  std::string kept;
  int number = 0;
  for (size_t at = 0; at + 27 <= ogg.size(); ++number) {
    const auto* page = reinterpret_cast<const unsigned char*>(&ogg[at]);
    size_t length = 27 + page[26];
    for (size_t i = 27; i < 27 + size_t{page[26]}; ++i) length += page[i];
    if (number != drop) kept += ogg.substr(at, length);
    at += length;
  }
  return kept;
}

// The frames libvorbisfile decodes the file at `path` to, read to its end (a gap skipped).
int64_t DecodedFrames(const std::string& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return -1;
  EXPECT_EQ(ov_info(&file, -1)->rate, 44100);
  int64_t frames = 0;
  char buffer[4096];
  int section = 0;
  for (long n = 0; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;)
    if (n > 0) frames += n / (2 * ov_info(&file, -1)->channels);
  ov_clear(&file);
  return frames;
}

// A sound of 20 s, longer than a clip held whole at load.
std::string TwentySeconds(const std::string& dir) {
  fixtures::WriteOgg(dir + "/long.ogg", int64_t{44100} * 20, 44100, 2);
  return fixtures::ReadBytes(dir + "/long.ogg");
}

// A sound the game waits for lasts what its decoding yields, and a minute at most. The defeat sound with a
// page taken out of its middle decodes to less than its packets hold: the wait is what it decodes to,
// with one line. A file made of one-byte packets that each claim a long block (330 KB of them claim an
// hour, and decode to an hour of silence) is refused as a broken file is, with one line, and the game
// waits for nothing; such packets claiming 5 s wait those 5 s, and a true sound of 20 s, decoded whole
// for the wait, its 20 s. Both ways the game waits: the clear jingle's clip and the defeat's sound
// played once.
TEST(DecoderLimits, AWaitLastsWhatTheSoundDecodesTo) {
  const std::string dir = fixtures::TempDir();
  const std::string good = fixtures::ReadBytes(test_paths::AssetsDir() + "/音楽/se.ogg");
  struct Case {
    const char* name;
    std::string bytes;
    bool refused;
  };
  const Case cases[] = {
      {"a page taken out", WithoutPage(good, 4), false},
      {"an hour of one-byte packets", OneBytePackets(good, int64_t{44100} * 3590), true},
      {"5 s of one-byte packets", OneBytePackets(good, int64_t{44100} * 5), false},
      {"a 20 s sound, streamed until the wait", TwentySeconds(dir), false},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/se.ogg";
    fixtures::WriteBytes(path, c.bytes);
    for (const bool once : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (once ? ", played once" : ", a clip"));
      std::string said;
      const int64_t waited = WaitOf(path, &said, once, c.refused);
      if (c.refused) {
        EXPECT_EQ(waited, 0);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("the sound " + path + ": it lasts 3590.0 s"), std::string::npos) << said;
      } else {
        EXPECT_EQ(waited, DecodedFrames(path)) << said;
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
      }
    }
  }
}

TEST(DecoderLimits, EveryStreamOfAChainedFileIsChecked) {
  const std::string dir = fixtures::TempDir();
  auto sound = [&dir](int rate, int channels) {
    fixtures::WriteOgg(dir + "/part.ogg", 4000, rate, channels);
    return fixtures::ReadBytes(dir + "/part.ogg");
  };
  struct Case {
    const char* name;
    std::string second;
    const char* reason;  // empty: the chain plays
  };
  const Case cases[] = {
      {"alike", sound(22050, 1), ""},
      {"three channels", sound(22050, 3), "only mono and stereo"},
      {"other rate", sound(44100, 1), "differ in rate or channels"},
      {"other layout", sound(22050, 2), "differ in rate or channels"},
  };
  const std::string first = sound(22050, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/chain.ogg";
    fixtures::WriteBytes(path, first + WithSerial(c.second, 99));
    const Outcome outcome = Load(path, false);
    if (*c.reason == 0) {
      EXPECT_GE(outcome.handle, 0) << outcome.stderrText;
    } else {
      ExpectOneLineNaming(outcome, path, c.reason);
    }
  }
}

}  // namespace
