// yokero-sim from the outside: the trace format's own examples, frames and sound that leave the trace
// alone, and a clear line with exit code 2 for every bad command line or script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim_process.h"
#include "tests/support/test_paths.h"
#include "trace_reader.h"

namespace {

// The tests write their scripts and traces here. WriteScript puts the process id in front of its
// names, but the trace files have fixed ones, such as empty.jsonl and example_win.jsonl, so a new
// test needs a trace name that no other test uses.
const std::string kOut = test_paths::OutputDir("replays");
const std::string kReplays = test_paths::ReplaysDir();

// Each test runs in a process of its own, in parallel with others: its files carry the process id.
std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = kOut + "/" + std::to_string(getpid()) + "_" + name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the simulator is started on the path.
  std::ofstream(path, std::ios::trunc) << text;
  return path;
}

// Runs the simulator on a script and parses its trace, one element per line. The exit status is
// not looked at here.
std::vector<Json> TraceOf(const std::string& script, const std::string& name) {
  const SimResult sim = RunSim(script, kOut + "/" + name + ".jsonl");
  std::vector<Json> trace;
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. Callers therefore check sizes before they index the result.
  EXPECT_TRUE(ParseJsonLines(sim.trace, &trace, &error)) << error;
  return trace;
}

// The calls as compact JSON again, for comparing a few at once.
std::string Call(const Json& call) {
  std::string text = "[";
  for (const Json& item : call.items) {
    // A length above 1 means that something already follows the opening bracket, so only later
    // items get a comma.
    if (text.size() > 1) text += ",";
    // Strings go in as parsed, without escaping, and everything else is printed as a number: a
    // call of Sleep with 1000 becomes ["Sleep",1000].
    text += item.type == Json::Type::String ? "\"" + item.text + "\"" : std::to_string(item.number);
  }
  return text + "]";
}

// Gives the last calls of a trace object in their order, or all of them if there are fewer than
// count.
std::vector<std::string> LastCalls(const Json& object, size_t count) {
  const auto& items = object["calls"].items;
  std::vector<std::string> last;
  // The comparison comes first because the sizes are unsigned and the subtraction would wrap
  // around. With 7 calls and a count of 3 it starts at 4; with 1 call and a count of 9 it starts
  // at 0.
  for (size_t i = items.size() >= count ? items.size() - count : 0; i < items.size(); ++i) {
    last.push_back(Call(items[i]));
  }
  return last;
}

// Index of the first object on a screen. The trace's size means there is none, so callers must
// compare with it before indexing.
size_t FirstOn(const std::vector<Json>& trace, const std::string& screen) {
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i]["screen"].text == screen) return i;
  }
  return trace.size();
}

TEST(SimExamplesTest, AnEmptyScriptGivesOneFailingCycleObjectAndTheExit) {
  const SimResult sim = RunSim(WriteScript("empty.script", ""), kOut + "/empty.jsonl");
  EXPECT_EQ(sim.status, 0);
  std::vector<Json> trace;
  std::string error;
  ASSERT_TRUE(ParseJsonLines(sim.trace, &trace, &error)) << error;
  // One evaluation and the exit object. The checks below index both, so a wrong size has to end
  // the test here.
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0]["frame"].number, 0);
  EXPECT_EQ(trace[0]["screen"].text, "cycle");
  EXPECT_EQ(trace[0]["t"].number, 0);
  EXPECT_TRUE(trace[0]["keys"].items.empty());
  EXPECT_TRUE(trace[0]["calls"].items.empty());
  // Counts the state's fields exactly, so adding or removing one in the trace means changing this
  // number.
  EXPECT_EQ(trace[0]["state"].fields.size(), 24u);
  EXPECT_EQ(trace[0]["state"]["playerX"].number, 100);
  EXPECT_EQ(trace[1]["exit"].number, 0);
  // Asks for more calls than expected on purpose: getting a single one back shows that KitEnd is
  // the only call, not just the last.
  EXPECT_EQ(LastCalls(trace[1], 9), std::vector<std::string>{"[\"KitEnd\"]"});
}

TEST(SimExamplesTest, ADefeatByTheWandererAtClock500EndsWithClearStopAndTheDefeatSound) {
  const auto trace = TraceOf(kReplays + "/wanderer.script", "example_wanderer");
  const size_t gameOver = FirstOn(trace, "gameover");
  ASSERT_LT(gameOver, trace.size());
  EXPECT_EQ(trace[gameOver - 1]["screen"].text, "play");
  // The clock is read one object earlier, in the last evaluation on the play screen.
  EXPECT_EQ(trace[gameOver - 1]["state"]["stageClock"].number, 500);
  const auto& calls = trace[gameOver]["calls"].items;
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(LastCalls(trace[gameOver], 3),
            (std::vector<std::string>{"[\"ClearFrame\"]", "[\"StopSoundClip\",\"music1\"]",
                                      "[\"PlaySoundFileOnce\",\"音楽/se.ogg\",0]"}));
  // Covers the calls before the last three: with 10 calls, indexes 0 to 6. Adding 3 on the left
  // avoids an unsigned subtraction. The index is written size_t{0} because a plain 0 is also a
  // null pointer constant and could match the lookup by name.
  for (size_t i = 0; i + 3 < calls.size(); ++i) EXPECT_EQ(calls[i][size_t{0}].text, "DrawPicture");
}

TEST(SimExamplesTest, TheGoalPutsTheStopTheJingleAndTheSleepIntoTheFirstEndingObject) {
  const auto trace = TraceOf(kReplays + "/win.script", "example_win");
  const size_t ending = FirstOn(trace, "ending");
  ASSERT_LT(ending, trace.size());
  const auto& calls = trace[ending]["calls"].items;
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(LastCalls(trace[ending], 3),
            (std::vector<std::string>{"[\"StopSoundClip\",\"music4\"]",
                                      "[\"PlaySoundClip\",\"clearJingle\",0]", "[\"Sleep\",1000]"}));
  for (size_t i = 0; i + 3 < calls.size(); ++i) EXPECT_EQ(calls[i][size_t{0}].text, "DrawPicture");
  // One object per evaluation, numbered from 0; keys ascending, none in a failing evaluation.
  for (size_t i = 0; i + 1 < trace.size(); ++i) {
    // The loop stops one short of the end because the last object is the exit, which is checked
    // separately below.
    EXPECT_EQ(trace[i]["frame"].number, static_cast<int64_t>(i));
    const auto& keys = trace[i]["keys"].items;
    // Strictly less, so a key listed twice fails as well as one out of order.
    for (size_t k = 1; k < keys.size(); ++k) EXPECT_LT(keys[k - 1].number, keys[k].number);
  }
  EXPECT_EQ(trace.back()["exit"].number, 0);
}

TEST(SimExamplesTest, FramesAndSoundLeaveTheTraceAsItIs) {
  const std::string script = kReplays + "/missile.script";
  const SimResult plain = RunSim(script, kOut + "/plain.jsonl");
  const std::string frames = kOut + "/frames";
  // The same script again with pictures and sound switched on; the trace must match the plain run
  // byte for byte.
  const SimResult drawn = RunSim(script, kOut + "/drawn.jsonl",
                                 {"--frames", frames, "--every", "500", "--wav", kOut + "/run.wav"});
  EXPECT_EQ(drawn.status, plain.status);
  EXPECT_EQ(drawn.trace, plain.trace);
  for (const char* name : {"/frame_000000.png", "/frame_000500.png", "/frame_001000.png"}) {
    // A PNG file starts with a byte that is not text, followed by the letters PNG, hence the
    // offset of 1. On an empty string substr(1) throws, which also fails the test.
    EXPECT_EQ(ReadWholeFile(frames + name).substr(1, 3), "PNG") << name;
  }
  // With --every 500 the pictures are those of frames 0, 500 and 1000, so frame 1 must have left
  // no file.
  EXPECT_TRUE(ReadWholeFile(frames + "/frame_000001.png").empty());
  EXPECT_EQ(ReadWholeFile(kOut + "/run.wav").substr(0, 4), "RIFF");
}

struct BadRun {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a part of the one line on stderr
};

// Arguments GOOD and BAD stand for a valid and an invalid script, LONG for one of about seven hours, OUT
// for the output folder.

void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

class SimBadRunTest : public testing::TestWithParam<BadRun> {};

// The placeholders are replaced here, when the test runs, because the scripts they stand for must
// first be written to disk.
TEST_P(SimBadRunTest, ExitsWithTwoAndSaysWhy) {
  const BadRun& c = GetParam();
  std::vector<std::string> args;
  for (const std::string& a : c.args) {
    if (a == "GOOD") {
      args.push_back(WriteScript("good.script", "1 -\n"));
    } else if (a == "LONG") {
      // 25000000 ms are about 6.9 hours: within the 72 hours a script may last, so it is read
      // without error and the refusal comes from the sound file's limit.
      args.push_back(WriteScript("long.script", "1 -\ninactive 25000000\n1 -\n"));
    } else if (a == "BAD") {
      args.push_back(WriteScript("bad.script", "1 up\nclose 5\n"));
    } else {
      args.push_back(a == "OUT" ? kOut : a);
    }
  }
  const SimResult sim = RunSimArgs(args);
  EXPECT_EQ(sim.status, 2);
  // rfind from position 0 can match only at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(sim.stderrText.rfind("yokero-sim: ", 0), 0u) << sim.stderrText;
  EXPECT_NE(sim.stderrText.find(c.message), std::string::npos) << sim.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SimBadRunTest,
    testing::Values(
        BadRun{"NoScript", {}, "no script given"},
        BadRun{"TwoScripts", {"GOOD", "GOOD"}, "more than one script"},
        BadRun{"UnknownOption", {"GOOD", "--fast"}, "unknown option --fast"},
        BadRun{"TraceWithoutFile", {"GOOD", "--trace"}, "--trace needs a value"},
        BadRun{"EveryWithoutFrames", {"GOOD", "--every", "3"}, "--every needs --frames"},
        BadRun{"EveryZero", {"GOOD", "--frames", "OUT", "--every", "0"}, "--every needs a whole number"},
        BadRun{"MissingScript", {"/nonexistent/none.script"}, "cannot read the script"},
        BadRun{"ScriptIsAFolder", {"OUT"}, "cannot read the script"},
        BadRun{"BadScript", {"BAD"}, "bad.script: line 2: close takes nothing or +MS"},
        BadRun{"SoundTooLongForAWavFile",
               {"LONG", "--wav", "/nonexistent/long.wav"},
               "runs longer than a WAV file can hold"},
        BadRun{"MissingAssets",
               {"GOOD", "--assets", "/nonexistent/assets"},
               "missing from /nonexistent/assets. Check --assets."}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

}  // namespace
