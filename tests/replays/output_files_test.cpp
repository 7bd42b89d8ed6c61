// The files the programs write, on their own: how each is opened, and what each holds when the disk
// fills in the middle of it. A full disk is made with a file size limit (RLIMIT_FSIZE), which fails a
// write past it just as a full disk does, short write first.
#include "programs/replay/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../kit/fixtures.h"
#include "programs/replay/output_file.h"
#include "programs/replay/script_reader.h"
#include "programs/replay/script_writer.h"

namespace {

uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// While it lives, no file of this process can grow past `bytes`: a write past it fails as on a full disk.
class FullDiskAt {
 public:
  explicit FullDiskAt(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDiskAt() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit saved_{};
};

replay::OutputFile OpenStarted(const std::string& path) {
  std::string why;
  std::optional<replay::OutputFile> file = replay::OutputFile::Open(path, &why);
  EXPECT_TRUE(file) << why;
  EXPECT_TRUE(file->Start());
  return std::move(*file);
}

struct Opening {
  const char* name;
  std::function<std::string(const std::string& dir)> make;  // the path to open, made ready
  const char* why;                                          // "" when it opens
  bool regular;
};

const Opening kOpenings[] = {
    {"NewFile", [](const std::string& d) { return d + "/new"; }, "", true},
    {"MissingFolder", [](const std::string& d) { return d + "/none/new"; }, "No such file or directory",
     true},
    {"Folder", [](const std::string& d) { return d; }, "Is a directory", true},
    {"PipeWithoutReader",
     [](const std::string& d) {
       mkfifo((d + "/pipe").c_str(), 0600);
       return d + "/pipe";
     },
     "no one reads from it", false},
    {"PipeWithReader",
     [](const std::string& d) {
       mkfifo((d + "/pipe").c_str(), 0600);
       open((d + "/pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // held to the end of the test
       return d + "/pipe";
     },
     "", false},
    {"Device", [](const std::string&) { return std::string("/dev/null"); }, "", false},
};

class OutputOpening : public testing::TestWithParam<Opening> {};

TEST_P(OutputOpening, OpensOrSaysWhyAtOnce) {
  const Opening& c = GetParam();
  const std::string path = c.make(fixtures::TempDir());
  std::string why;
  std::optional<replay::OutputFile> file = replay::OutputFile::Open(path, &why);
  if (*c.why != '\0') {
    EXPECT_FALSE(file);
    EXPECT_EQ(why, c.why);
    return;
  }
  ASSERT_TRUE(file) << why;
  EXPECT_EQ(file->Regular(), c.regular);
  EXPECT_TRUE(file->Write("x"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputOpening, testing::ValuesIn(kOpenings),
                         [](const testing::TestParamInfo<Opening>& info) { return info.param.name; });

TEST(OutputFile, IsEmptiedOnlyWhenStartedAndAFileItMadeIsDiscardedWhole) {
  const std::string dir = fixtures::TempDir();
  fixtures::WriteBytes(dir + "/old", "kept until the start");
  std::string why;
  std::optional<replay::OutputFile> old = replay::OutputFile::Open(dir + "/old", &why);
  ASSERT_TRUE(old) << why;
  old->Discard();
  EXPECT_EQ(fixtures::ReadBytes(dir + "/old"), "kept until the start");
  std::optional<replay::OutputFile> made = replay::OutputFile::Open(dir + "/made", &why);
  ASSERT_TRUE(made) << why;
  made->Discard();
  EXPECT_NE(access((dir + "/made").c_str(), F_OK), 0);
}

// Each file cut off by a full disk in the middle of a write is still whole: its last line, or its last
// sample frame with sizes that say so.
TEST(OutputFilesOnAFullDisk, ARecordingEndsWithItsLastWholeLine) {
  const std::string path = fixtures::TempDir() + "/r.script";
  replay::OutputFile file = OpenStarted(path);
  replay::ScriptWriter writer(file);
  ASSERT_TRUE(writer.WriteHeader("yokero 1.1.0", 0, {}));
  // The limit holds for stderr's capture too: its one line stays under it.
  testing::internal::CaptureStderr();
  {
    FullDiskAt full(300);
    for (int i = 0; i < 100; ++i) {
      kit::ScriptLine line;
      line.frames = 1;
      line.keys = {i % 2 == 0 ? 0xC8 : 0xD0};
      writer.Take(line);
    }
    writer.Finish();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string text = fixtures::ReadBytes(path);
  EXPECT_LE(text.size(), 300u);
  EXPECT_GT(text.size(), 290u);
  const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
  EXPECT_TRUE(last == "1 up\n" || last == "1 down\n") << text;
  EXPECT_EQ(said,
            "yokero: cannot write the recording " + path +
                ": File too large; it ends with its last whole line, and the game goes on unrecorded\n");
}

// A game longer than a script may run: the recording ends at the limit with a close, and its reader reads
// it whole, whatever took the game there (a long pause, hours of frames, a close in a wait).
struct LongGame {
  const char* name;
  std::vector<kit::ScriptLine> lines;  // what the game gives the writer after `1 -`
  const char* ending;                  // the recording's last lines
  bool cut;                            // the recording ends before the game: one line says so
};

using Kind = kit::ScriptLine::Kind;
constexpr int64_t kLimitMs = replay::kMaxScriptHours * 3600 * 1000;
constexpr int64_t kLimitFrames = replay::kMaxScriptTicks / kit::kTicksPerFrame;

const LongGame kLongGames[] = {
    {"PausedLongerThanTheLimit",
     {{Kind::Inactive, 0, {}, 262802044}, {Kind::Keys, 1, {}, -1}},
     "1 -\nclose\n",
     true},
    {"PausedUpToTheLimit",
     {{Kind::Inactive, 0, {}, kLimitMs - 1000}, {Kind::Keys, 1, {}, -1}},
     "inactive 259199000\n1 -\n",
     false},
    {"TwoSpellsThatAddUpPastIt",
     {{Kind::Inactive, 0, {}, kLimitMs / 2},
      {Kind::Keys, 1, {200}, -1},
      {Kind::Inactive, 0, {}, kLimitMs / 2}},
     "inactive 129600000\n1 up\nclose\n",
     true},
    {"FramesPastTheLimit", {{Kind::Keys, kLimitFrames + 5, {}, -1}}, "15552000 -\nclose\n", true},
    {"FramesOfTwoKeysPastTheLimit",
     {{Kind::Keys, kLimitFrames / 2, {205}, -1}, {Kind::Keys, kLimitFrames, {203}, -1}},
     "7776000 right\n7775999 left\nclose\n",
     true},
    {"ClosedInAWaitPastTheLimit",
     {{Kind::Keys, kLimitFrames - 61, {}, -1}, {Kind::Close, 0, {}, 5000}},
     "15551940 -\nclose +1000\n",
     true},
};

class LongGameRecording : public testing::TestWithParam<LongGame> {};

TEST_P(LongGameRecording, EndsWhereItsReaderStillReadsIt) {
  const LongGame& c = GetParam();
  const std::string path = fixtures::TempDir() + "/long.script";
  replay::OutputFile file = OpenStarted(path);
  replay::ScriptWriter writer(file);
  ASSERT_TRUE(writer.WriteHeader("yokero 1.1.0", 0, {}));
  testing::internal::CaptureStderr();
  writer.Take({Kind::Keys, 1, {}, -1});
  for (const kit::ScriptLine& line : c.lines) writer.Take(line);
  writer.Finish();
  const std::string said = testing::internal::GetCapturedStderr();
  file.Close();
  const std::string text = fixtures::ReadBytes(path);
  EXPECT_TRUE(text.ends_with(c.ending)) << text;
  replay::ScriptInput input;
  std::string error;
  EXPECT_TRUE(replay::ReadScript(text, &input, &error)) << error;
  EXPECT_EQ(said, c.cut
                      ? "yokero: the recording " + path +
                            " ends here, at 72 hours of game time, the most a script may run; the game goes "
                            "on unrecorded\n"
                      : "");
}

INSTANTIATE_TEST_SUITE_P(Recordings, LongGameRecording, testing::ValuesIn(kLongGames),
                         [](const testing::TestParamInfo<LongGame>& info) { return info.param.name; });

TEST(OutputFilesOnAFullDisk, ATraceEndsWithItsLastWholeLine) {
  const std::string path = fixtures::TempDir() + "/t.jsonl";
  replay::OutputFile file = OpenStarted(path);
  {
    replay::LineBuffer buffer(file, 64);
    std::ostream out(&buffer);
    FullDiskAt full(1000);
    for (int i = 0; i < 100; ++i) out << "{\"frame\":" << i << "}\n";
    out.flush();
    EXPECT_FALSE(out);
  }
  const std::string text = fixtures::ReadBytes(path);
  EXPECT_LE(text.size(), 1000u);
  EXPECT_GT(text.size(), 900u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(file.Reason(), "File too large");
}

TEST(OutputFilesOnAFullDisk, AWavFileEndsWithItsLastWholeSampleFrame) {
  const std::string path = fixtures::TempDir() + "/s.wav";
  replay::OutputFile file = OpenStarted(path);
  replay::WavWriter wav(file);
  ASSERT_TRUE(wav.Start());
  const std::vector<int16_t> stereo(2 * 50000, 0x1234);
  {
    FullDiskAt full(70001);
    wav.Add(stereo.data(), 50000);
    EXPECT_FALSE(wav.Finish());
  }
  const std::string bytes = fixtures::ReadBytes(path);
  ASSERT_EQ((bytes.size() - 44) % 4, 0u);
  EXPECT_LE(bytes.size(), 70001u);
  EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(U32(bytes, 40), bytes.size() - 44);
}

TEST(WavWriter, StatesItsSizesInAFileAndLeavesThemUnknownInAPipe) {
  const std::string dir = fixtures::TempDir();
  const std::vector<int16_t> stereo = {1, -1, 0x1234, -0x1234};
  {
    replay::OutputFile file = OpenStarted(dir + "/s.wav");
    replay::WavWriter wav(file);
    ASSERT_TRUE(wav.Start());
    wav.Add(stereo.data(), 2);
    ASSERT_TRUE(wav.Finish());
  }
  const std::string bytes = fixtures::ReadBytes(dir + "/s.wav");
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(U32(bytes, 4), 44u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(bytes, 24), 44100u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(U32(bytes, 40), 8u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[46]), 0xFF);  // -1, little-endian

  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  {
    std::string why;
    std::optional<replay::OutputFile> file =
        replay::OutputFile::Open("/proc/self/fd/" + std::to_string(pipe[1]), &why);
    ASSERT_TRUE(file) << why;
    ASSERT_TRUE(file->Start());
    replay::WavWriter wav(*file);
    ASSERT_TRUE(wav.Start());
    wav.Add(stereo.data(), 2);
    ASSERT_TRUE(wav.Finish());
  }
  close(pipe[1]);
  std::string piped(64, '\0');
  piped.resize(static_cast<size_t>(read(pipe[0], piped.data(), piped.size())));
  close(pipe[0]);
  ASSERT_EQ(piped.size(), 44u + 8u);
  EXPECT_EQ(U32(piped, 4), 0xFFFFFFFFu);
  EXPECT_EQ(U32(piped, 40), 0xFFFFFFFFu);
}

}  // namespace
