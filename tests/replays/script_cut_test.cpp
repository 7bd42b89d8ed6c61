// A rewound recording: cut back to the game's lines as they stand at a frame, with a comment saying so,
// then going on. Read back, it holds the lines the game kept (the kit cuts its own the same way) and the
// player's after them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../kit/fixtures.h"
#include "kit/clock/script_line.h"
#include "kit/kit.h"
#include "programs/replay/output_file.h"
#include "programs/replay/script_reader.h"
#include "programs/replay/script_writer.h"

namespace {

using Kind = kit::ScriptLine::Kind;

// The game before the cut: 10 frames of right, 5 of up, a spell after frame 15, then 7 frames of no
// keys, the last run still in progress (not yet written) when the cut comes.
std::vector<kit::ScriptLine> Played() {
  std::vector<kit::ScriptLine> lines;
  for (int i = 0; i < 10; ++i) lines.push_back({Kind::Keys, 1, {kKeyRight}, -1});
  for (int i = 0; i < 5; ++i) lines.push_back({Kind::Keys, 1, {kKeyUp}, -1});
  lines.push_back({Kind::Inactive, 0, {}, 500});
  for (int i = 0; i < 7; ++i) lines.push_back({Kind::Keys, 1, {}, -1});
  return lines;
}

struct Cut {
  const char* name;
  std::vector<int64_t> to;  // the frames cut back to, in turn, 3 frames of left played after each
  const char* lines;        // the recording after its header
};

const Cut kCuts[] = {
    {"InsideARun", {4}, "4 right\n# rewound from frame 22 to frame 4\n3 left\n"},
    {"AtARunsEdge", {10}, "10 right\n# rewound from frame 22 to frame 10\n3 left\n"},
    // The spell came after frame 15: at frame 15 it has not happened yet.
    {"BeforeASpell", {15}, "10 right\n5 up\n# rewound from frame 22 to frame 15\n3 left\n"},
    {"AfterASpell", {16}, "10 right\n5 up\ninactive 500\n1 -\n# rewound from frame 22 to frame 16\n3 left\n"},
    {"InTheRunInProgress",
     {20},
     "10 right\n5 up\ninactive 500\n5 -\n# rewound from frame 22 to frame 20\n3 left\n"},
    {"AtFrameZero", {0}, "# rewound from frame 22 to frame 0\n3 left\n"},
    // A second rewind that goes back past the first one's comment takes it away.
    {"TwiceThePastOneGone", {16, 12}, "10 right\n2 up\n# rewound from frame 19 to frame 12\n3 left\n"},
    {"TwiceBothKept",
     {16, 18},
     "10 right\n5 up\ninactive 500\n1 -\n# rewound from frame 22 to frame 16\n2 left\n"
     "# rewound from frame 19 to frame 18\n3 left\n"},
};

class ScriptCut : public testing::TestWithParam<Cut> {};

TEST_P(ScriptCut, ReadsBackAsTheKeptLinesAndTheComment) {
  const Cut& c = GetParam();
  const std::string path = fixtures::TempDir() + "/cut.script";
  std::string why;
  std::optional<replay::OutputFile> file = replay::OutputFile::Open(path, &why);
  ASSERT_TRUE(file) << why;
  ASSERT_TRUE(file->Start());
  replay::ScriptWriter writer(*file);
  ASSERT_TRUE(writer.WriteHeader("yokero 1.1.0", kit::kDefaultEpoch, {}));
  const int64_t header = file->Size();
  ASSERT_TRUE(writer.CanCutBack());

  // The kit keeps the same lines and cuts them by its own rule: the two must agree.
  kit::Script kept;
  int64_t frames = 0;
  auto take = [&](const kit::ScriptLine& line) {
    writer.Take(line);
    kept.Add(line);
    frames += line.kind == Kind::Keys ? line.frames : 0;
  };
  for (const kit::ScriptLine& line : Played()) take(line);
  for (int64_t to : c.to) {
    ASSERT_TRUE(writer.CutBack(frames, to));
    EXPECT_EQ(kept.CutAtFrame(to), to);
    frames = to;
    for (int i = 0; i < 3; ++i) take({Kind::Keys, 1, {kKeyLeft}, -1});
  }
  writer.Finish();
  file->Close();

  const std::string text = fixtures::ReadBytes(path);
  EXPECT_EQ(text.substr(static_cast<size_t>(header)), c.lines);
  replay::ScriptInput input;
  ASSERT_TRUE(replay::ReadScript(text, &input, &why)) << why;
  std::string read;
  std::string expected;
  for (const kit::ScriptLine& line : input.steps) read += replay::LineText(line) + "\n";
  for (const kit::ScriptLine& line : kept) expected += replay::LineText(line) + "\n";
  EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Recordings, ScriptCut, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<Cut>& info) { return info.param.name; });

// A recording into a pipe cannot be cut back: rewind is off, and the writer says so before any cut.
TEST(ScriptCut, APipeCannotBeCutBack) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string why;
  std::optional<replay::OutputFile> file =
      replay::OutputFile::Open("/proc/self/fd/" + std::to_string(ends[1]), &why);
  ASSERT_TRUE(file) << why;
  ASSERT_TRUE(file->Start());
  replay::ScriptWriter writer(*file);
  EXPECT_FALSE(writer.CanCutBack());
  writer.Take({Kind::Keys, 1, {}, -1});
  EXPECT_FALSE(writer.CutBack(1, 0));
  file->Close();
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
