// The trace of a run with seeks follows the frames played from the start once: a seek back asked for
// (kit/watch.h) cuts what was written back to the frame sought, as a rewind does (kit/rewind.h), and the
// frames played again before it are not written again, so that a golden script played with seeks back and
// forth writes, byte for byte, the trace of playing it straight. Written as the programs write it: through
// the 1 MiB line buffer into a regular file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/run_game.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "kit/rewind.h"
#include "kit/seek.h"
#include "kit/watch.h"
#include "programs/replay/output_file.h"
#include "programs/replay/script_reader.h"
#include "programs/replay/trace_writer.h"
#include "tests/replays/golden_script.h"
#include "tests/support/test_paths.h"

namespace {

using golden::ReadGolden;

// The trace of `name` played on the headless stage, seeking to each of `seeks` in turn as the one before
// shows (the first before the run starts).
std::string TraceOf(const std::string& name, const std::vector<int64_t>& seeks) {
  const std::string path = testing::TempDir() + "/seek_trace_" + std::to_string(getpid()) + ".jsonl";
  std::string why;
  std::optional<replay::OutputFile> file = replay::OutputFile::Open(path, &why);
  if (!file || !file->Start()) throw std::runtime_error("cannot write " + path + ": " + why);
  std::string trace;
  {
    replay::LineBuffer buffer(*file, size_t{1} << 20);
    std::ostream out(&buffer);
    replay::TraceWriter writer(out);
    writer.KeepFrameStarts();
    kit::OnRewindCut([&](int64_t, int64_t to) { EXPECT_TRUE(buffer.CutBack(writer.CutBack(to))); });
    writer.WriteFirstByte();
    replay::ScriptInput input = ReadGolden(name);
    size_t next = 0;
    kit::HeadlessOptions options;
    options.epoch = input.epoch;
    options.script = std::move(input.steps);
    options.drawPixels = false;
    options.onPresent = [&](int64_t index, const uint32_t*) {
      if (next < seeks.size() && index == seeks[next] && ++next < seeks.size()) kit::RequestSeek(seeks[next]);
    };
    kit::UseHeadless(std::move(options));
    if (!seeks.empty()) kit::SeekToFrame(seeks[0]);
    writer.Attach();
    char previous[4096];
    if (getcwd(previous, sizeof previous) == nullptr) throw std::runtime_error("getcwd");
    if (chdir(test_paths::AssetsDir().c_str()) != 0) throw std::runtime_error("chdir to the assets");
    const int code = KitRun(&RunGame);
    if (chdir(previous) != 0) throw std::runtime_error("chdir back");
    writer.Detach();
    kit::OnRewindCut(nullptr);
    writer.Finish(code);
    out.flush();
  }
  file->Close();
  std::ifstream in(path, std::ios::binary);
  trace.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  unlink(path.c_str());
  return trace;
}

struct SeekCase {
  const char* script;
  std::vector<int64_t> seeks;
};

// Back to the start, back a little, back from near the end, forward past where the trace had got.
const SeekCase kCases[] = {
    {"win", {3000, 0, 2500, 100, 5100, 4000}},
    {"missile", {600, 599, 1, 1000, 300}},
    {"close_during_wait", {400, 10, 300}},
    {"dodge", {2000, 1000, 3000, 2999}},
    {"wanderer", {50, 0, 700, 20}},
};

TEST(SeekTrace, SeeksBackAndForthWriteTheTraceOfPlayingStraight) {
  for (const SeekCase& c : kCases) {
    SCOPED_TRACE(c.script);
    const std::string straight = TraceOf(c.script, {});
    ASSERT_GT(straight.size(), 1000u);
    const std::string sought = TraceOf(c.script, c.seeks);
    EXPECT_EQ(sought.size(), straight.size());
    EXPECT_TRUE(sought == straight);
  }
}

}  // namespace
