// The files named on a command line, each row a fault a user, a shared file or a full disk can make:
// outputs that are the script or each other, pipes with and without a reader, a full device, a disk that
// fills in the middle of a run; scripts that are no file, too large, or hold what a terminal would obey;
// working folders that hold the game's data or only look as if they did.
// Each run ends with its exit code and one line, loses no file it should not touch, and waits on nothing
// (the test's time limit would catch a hang). yokero runs without a display, so a start that passes every
// check ends with 255 there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

enum Program { kYokero, kSim };

const char* const kGoodScript = "1 -\nclose\n";
// What another copy of the game has written so far into the file it holds (HELD), and the player's
// settings: neither may lose a byte.
const char* const kHeld = "# yokero 1.1.0, recorded by another copy\nepoch 0\nlang ja\n30 right\n";
const char* const kSettings = "# my settings\nvolume=35\n[keys]\njump = Z\n";

// A small file system of its own for a run: a tmpfs of `kilobytes` at TMPFS, in a mount namespace of the
// run's own (which needs root or unprivileged user namespaces). What the run left there is copied to
// OUT/tmpfs afterwards, for the test to look at.
bool CanMountATmpfs() { return std::system("unshare -rm true >/dev/null 2>&1") == 0; }

struct OutputCase {
  const char* name;
  Program program;
  // SCRIPT: a good script; OUT: the case's folder; FIFO: a pipe no one reads; READ: a pipe that a reader
  // empties; GONE: a pipe whose reader goes away after the first bytes; TMPFS: a folder on a small file
  // system of its own; HELD: a file another copy of the game is writing (it holds its lock). The run's
  // settings are OUT/config/yokero/settings.ini, its runtime folder (and the one-copy lock's) OUT/runtime.
  std::vector<std::string> args;
  int status;
  const char* err;          // the one line on stderr holds this (OUT standing for the case's folder)
  const char* left = "";    // a file in OUT the run leaves behind, or "" for none
  const char* read = "";    // what the reader of READ got first
  int tmpfsKb = 0;          // the size of TMPFS
  bool noSettings = false;  // the settings file is missing (its folder is there)
};

const std::string kAssets = test_paths::AssetsDir();
const std::string kWin = test_paths::ReplaysDir() + "/win.script";

const OutputCase kOutputs[] = {
    // An output that is the script or another output is refused before a byte of either is touched.
    {"TraceOverTheWatchedScript",
     kYokero,
     {"--replay", "SCRIPT", "--trace", "SCRIPT"},
     2,
     "yokero: cannot write the trace OUT/s.script: it is the script OUT/s.script"},
    {"TraceOverTheRecording",
     kYokero,
     {"--record", "OUT/r.script", "--trace", "OUT/r.script"},
     2,
     "yokero: cannot write the trace OUT/r.script: it is the recording OUT/r.script"},
    {"TraceOverTheScript",
     kSim,
     {"SCRIPT", "--trace", "SCRIPT"},
     2,
     "yokero-sim: cannot write the trace OUT/s.script: it is the script OUT/s.script"},
    {"WavOverTheScript",
     kSim,
     {"SCRIPT", "--wav", "OUT/link.script"},
     2,
     "yokero-sim: cannot write the sound file OUT/link.script: it is the script OUT/s.script"},
    {"WavOverTheTrace",
     kSim,
     {"SCRIPT", "--trace", "OUT/t.jsonl", "--wav", "OUT/t.jsonl"},
     2,
     "yokero-sim: cannot write the sound file OUT/t.jsonl: it is the trace OUT/t.jsonl"},
    {"FrameOverTheScript",
     kSim,
     {"SCRIPT", "--frames", "OUT/frames", "--assets", kAssets},
     2,
     "yokero-sim: cannot write the frame OUT/frames/frame_000000.png: it is the script OUT/s.script"},
    // A file another copy is writing, whatever its own lock folder, is refused before a byte of it is lost.
    {"RecordingAnotherCopyWrites",
     kYokero,
     {"--record", "HELD"},
     2,
     "yokero: cannot write the recording OUT/held.script: another copy of Yokero is writing it"},
    {"TraceAnotherCopyWrites",
     kSim,
     {"SCRIPT", "--trace", "HELD"},
     2,
     "yokero-sim: cannot write the trace OUT/held.script: another copy of Yokero is writing it"},
    {"WavAnotherCopyWrites",
     kSim,
     {"SCRIPT", "--trace", "OUT/t.jsonl", "--wav", "HELD"},
     2,
     "yokero-sim: cannot write the sound file OUT/held.script: another copy of Yokero is writing it"},
    // The files the game keeps are no outputs: the settings (by any name, or where they would be made) and
    // the one-copy lock.
    {"RecordOverTheSettings",
     kYokero,
     {"--record", "OUT/config/yokero/settings.ini"},
     2,
     "yokero: cannot write the recording OUT/config/yokero/settings.ini: it is the settings file "
     "OUT/config/yokero/settings.ini"},
    {"TraceOverALinkToTheSettings",
     kYokero,
     {"--trace", "OUT/settings_link"},
     2,
     "yokero: cannot write the trace OUT/settings_link: it is the settings file "
     "OUT/config/yokero/settings.ini"},
    {"RecordWhereTheSettingsWouldBe",
     kYokero,
     {"--record", "OUT/config/yokero/settings.ini"},
     2,
     "yokero: cannot write the recording OUT/config/yokero/settings.ini: it is the settings file "
     "OUT/config/yokero/settings.ini",
     "",
     "",
     0,
     true},
    {"TraceOverTheLock",
     kYokero,
     {"--trace", "OUT/runtime/yokero.lock"},
     2,
     "yokero: cannot write the trace OUT/runtime/yokero.lock: it is the lock file OUT/runtime/yokero.lock"},
    // A pipe without a reader would hold the game for ever; one with a reader is written as it reads.
    {"RecordIntoAPipeNoOneReads",
     kYokero,
     {"--record", "FIFO"},
     2,
     "yokero: cannot write the recording OUT/fifo: no one reads from it"},
    {"TraceIntoAPipeNoOneReads",
     kSim,
     {"SCRIPT", "--trace", "FIFO"},
     2,
     "yokero-sim: cannot write the trace OUT/fifo: no one reads from it"},
    {"RecordIntoAPipeWithAReader",
     kYokero,
     {"--record", "READ", "--assets", kAssets},
     255,
     "no display",
     "",
     "# yokero 1.1.0, recorded "},
    {"WavIntoAPipeWithAReader",
     kSim,
     {"SCRIPT", "--wav", "READ", "--assets", kAssets},
     0,
     "",
     "",
     "RIFF\xFF\xFF\xFF\xFFWAVE"},
    // A reader that goes away makes a failed write, not the end of the program by SIGPIPE.
    {"TraceIntoAPipeWhoseReaderGoes",
     kSim,
     {kWin, "--trace", "GONE", "--assets", kAssets},
     2,
     "yokero-sim: cannot write the trace OUT/gone: Broken pipe",
     "",
     "{"},
    // A full device is found before the window would open, not at the end.
    {"RecordOntoAFullDevice",
     kYokero,
     {"--record", "/dev/full"},
     2,
     "yokero: cannot write the recording /dev/full: No space left on device"},
    {"TraceOntoAFullDevice",
     kYokero,
     {"--trace", "/dev/full", "--assets", kAssets},
     2,
     "yokero: cannot write the trace /dev/full: No space left on device"},
    {"WavOntoAFullDevice",
     kSim,
     {"SCRIPT", "--wav", "/dev/full"},
     2,
     "yokero-sim: cannot write the sound file /dev/full: No space left on device"},
    // A disk that fills while the run goes on: the file ends with its last whole line or sample frame.
    {"TraceOnADiskThatFills",
     kSim,
     {kWin, "--trace", "TMPFS/t.jsonl", "--assets", kAssets},
     2,
     "yokero-sim: cannot write the trace TMPFS/t.jsonl: No space left on device; it ends with its last whole "
     "line",
     "tmpfs/t.jsonl",
     "",
     256},
    {"WavOnADiskThatFills",
     kSim,
     {kWin, "--wav", "TMPFS/s.wav", "--assets", kAssets},
     2,
     "yokero-sim: cannot write the sound file TMPFS/s.wav: No space left on device",
     "tmpfs/s.wav",
     "",
     256},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class OutputFault : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputFault, EndsWithOneLineAndLosesNothing) {
  const OutputCase& c = GetParam();
  if (c.tmpfsKb > 0 && !CanMountATmpfs()) GTEST_SKIP() << "a small tmpfs needs root or unshare -rm";
  const std::string out = test_paths::OutputDir("cli") + "/files_" + c.name;
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string script = out + "/s.script";
  std::ofstream(script) << kGoodScript;
  fs::create_symlink(script, out + "/link.script");
  fs::create_directories(out + "/frames");
  fs::create_hard_link(script, out + "/frames/frame_000000.png");
  mkfifo((out + "/fifo").c_str(), 0600);
  const std::string settings = out + "/config/yokero/settings.ini";
  fs::create_directories(out + "/config/yokero");
  if (!c.noSettings) std::ofstream(settings) << kSettings;
  fs::create_symlink(settings, out + "/settings_link");
  mkdir((out + "/runtime").c_str(), 0700);
  // Another copy writes HELD: it holds the file's lock, as every copy does while it writes a file.
  const std::string heldPath = out + "/held.script";
  std::ofstream(heldPath) << kHeld;
  const int held = open(heldPath.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  // The reader of READ or GONE, which holds the pipe open before the program starts; GONE's goes away once
  // it has read the first bytes.
  std::string read;
  std::thread reader;
  const bool gone = std::find(c.args.begin(), c.args.end(), "GONE") != c.args.end();
  if (gone || std::find(c.args.begin(), c.args.end(), "READ") != c.args.end()) {
    const std::string pipe = out + (gone ? "/gone" : "/read");
    mkfifo(pipe.c_str(), 0600);
    const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    reader = std::thread([fd, gone, &read] {
      fcntl(fd, F_SETFL, 0);
      char chunk[4096];
      // A writer appears and goes; the pipe ends for the reader when the last writer has gone.
      for (int idle = 0; idle < 2000 && read.empty(); ++idle) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) read.append(chunk, static_cast<size_t>(n));
        if (n == 0) usleep(5000);
      }
      while (!gone) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        read.append(chunk, static_cast<size_t>(n));
      }
      close(fd);
    });
  }

  std::vector<std::string> args;
  for (const std::string& a : c.args) {
    std::string arg = a == "SCRIPT" ? script
                      : a == "HELD" ? heldPath
                      : a == "FIFO" ? out + "/fifo"
                      : a == "READ" ? out + "/read"
                      : a == "GONE" ? out + "/gone"
                                    : a;
    args.push_back(Replace(Replace(arg, "TMPFS", out + "/mnt"), "OUT", out));
  }
  std::string program = c.program == kYokero ? test_paths::GameProgram() : test_paths::SimProgram();
  if (c.tmpfsKb > 0) {
    fs::create_directories(out + "/mnt");
    args.insert(args.begin(), {"-rm", "sh", "-c",
                               "mount -t tmpfs -o size=" + std::to_string(c.tmpfsKb) +
                                   "k tmpfs \"$0/mnt\" && \"$@\"; code=$?; "
                                   "cp -r \"$0/mnt\" \"$0/tmpfs\"; exit $code",
                               out, program});
    program = "/usr/bin/unshare";
  }
  const ProgramRun run = RunProgram(
      program, args, {"XDG_CONFIG_HOME=" + out + "/config", "XDG_RUNTIME_DIR=" + out + "/runtime"});
  if (reader.joinable()) reader.join();
  close(held);

  EXPECT_EQ(run.status, c.status) << run.err;
  const std::string err = Replace(Replace(c.err, "TMPFS", out + "/mnt"), "OUT", out);
  EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
  if (c.status == 2) {
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_EQ(ReadAll(script), kGoodScript) << "the script was touched";
  EXPECT_EQ(ReadAll(heldPath), kHeld) << "another copy's file was touched";
  if (c.noSettings) {
    EXPECT_FALSE(fs::exists(settings)) << "a file was left where the settings would be";
  } else {
    EXPECT_EQ(ReadAll(settings), kSettings) << "the settings were touched";
  }
  EXPECT_EQ(read.substr(0, std::string(c.read).size()), c.read);
  // Nothing is left behind but what the case names: no empty file of a refused start.
  for (const char* made : {"r.script", "t.jsonl"}) {
    EXPECT_FALSE(fs::exists(out + "/" + made)) << made;
  }
  if (*c.left == '\0') return;
  const std::string left = ReadAll(out + "/" + c.left);
  ASSERT_FALSE(left.empty()) << c.left;
  if (left.starts_with("RIFF")) {
    auto u32 = [&left](size_t at) {
      uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(left[at + static_cast<size_t>(i)]);
      return v;
    };
    EXPECT_EQ((left.size() - 44) % 4, 0u);
    EXPECT_EQ(u32(40), left.size() - 44) << "the sound file's sizes say what it holds";
  } else {
    EXPECT_EQ(left.back(), '\n') << "the last line is whole";
    for (size_t at = 0; at < left.size(); at = left.find('\n', at) + 1) {
      ASSERT_EQ(left[at], '{') << "line at byte " << at;
      ASSERT_EQ(left[left.find('\n', at) - 1], '}') << "line at byte " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputFault, testing::ValuesIn(kOutputs),
                         [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// Memory that runs out in the middle of a run (tests/cli/memory_runs_out.cpp, after a number of
// allocations): the program ends with one line and its exit code, and the trace holds every object written
// up to there, each line whole, and then its final object with that code.
struct MemoryCase {
  const char* name;
  Program program;
  std::vector<std::string> args;  // OUT: the case's folder
  int news;                       // allocations before memory runs out
  int status;
  const char* err;
};

const MemoryCase kMemoryCases[] = {
    {"SimInPlay",
     kSim,
     {kWin, "--trace", "OUT/t.jsonl", "--assets", kAssets},
     20000,
     2,
     "yokero-sim: out of memory\n"},
    {"SimInPlayWritingItsSound",
     kSim,
     {kWin, "--trace", "OUT/t.jsonl", "--wav", "OUT/s.wav", "--assets", kAssets},
     20000,
     2,
     "yokero-sim: out of memory\n"},
};

class MemoryRunsOut : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryRunsOut, TheTraceIsWrittenFirst) {
  const MemoryCase& c = GetParam();
  const std::string out = test_paths::OutputDir("cli") + "/memory_" + c.name;
  fs::remove_all(out);
  fs::create_directories(out);
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(Replace(a, "OUT", out));
  const ProgramRun run =
      RunProgram(c.program == kYokero ? test_paths::GameProgram() : test_paths::SimProgram(), args,
                 {"LD_PRELOAD=" + test_paths::OutputDir("cli") + "/libmemory_runs_out.so",
                  "NEWS_BEFORE_MEMORY_RUNS_OUT=" + std::to_string(c.news)});
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.err, c.err);
  const std::string trace = ReadAll(out + "/t.jsonl");
  ASSERT_FALSE(trace.empty());
  ASSERT_EQ(trace.back(), '\n') << "the last line is whole";
  size_t frames = 0;
  for (size_t at = 0; at < trace.size(); at = trace.find('\n', at) + 1) {
    ASSERT_EQ(trace[at], '{') << "line at byte " << at;
    ASSERT_EQ(trace[trace.find('\n', at) - 1], '}') << "line at byte " << at;
    frames += trace.compare(at, 9, "{\"frame\":") == 0 ? 1 : 0;
  }
  EXPECT_GT(frames, 100u) << "the objects written before memory ran out are kept";
  EXPECT_TRUE(trace.ends_with("\n{\"exit\":" + std::to_string(c.status) + ",\"calls\":[]}\n"))
      << trace.substr(trace.size() - std::min<size_t>(trace.size(), 200));
}

INSTANTIATE_TEST_SUITE_P(Outputs, MemoryRunsOut, testing::ValuesIn(kMemoryCases),
                         [](const testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// SIGTERM, SIGINT or SIGHUP in the middle of a long run closes its window as the close box would: the
// run ends with exit code 0 and the trace is written to its final object, each line whole.
class SimSignal : public testing::TestWithParam<int> {};

TEST_P(SimSignal, ClosesTheRunWithItsTraceWhole) {
  const int signal = GetParam();
  const std::string out = test_paths::OutputDir("cli") + "/signal_" + std::to_string(signal);
  fs::remove_all(out);
  fs::create_directories(out);
  // 72 hours of standing still: far longer than the test waits.
  std::ofstream(out + "/long.script") << "1 -\n1 space\n15551998 -\n";
  const std::string trace = out + "/t.jsonl";
  std::vector<std::string> all = {
      test_paths::SimProgram(), out + "/long.script", "--trace", trace, "--assets", kAssets};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  // The run is in play once its trace holds more than its first byte (a buffer of objects written).
  auto written = [&trace] {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(trace, missing);
    return missing ? 0 : size;
  };
  for (int i = 0; i < 6000 && written() <= 1; ++i) usleep(10'000);
  EXPECT_GT(written(), 1u) << "the run wrote nothing in a minute";
  kill(pid, signal);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = ReadAll(trace);
  ASSERT_EQ(text.back(), '\n') << "the last line is whole";
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    ASSERT_EQ(text[at], '{') << "line at byte " << at;
    ASSERT_EQ(text[text.find('\n', at) - 1], '}') << "line at byte " << at;
  }
  EXPECT_TRUE(text.ends_with("\n{\"exit\":0,\"calls\":[[\"KitEnd\"]]}\n"))
      << text.substr(text.size() - std::min<size_t>(text.size(), 200));
}

INSTANTIATE_TEST_SUITE_P(Outputs, SimSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM  ? "Term"
                                              : info.param == SIGINT ? "Interrupt"
                                                                     : "HangUp");
                         });

struct ScriptCase {
  const char* name;
  // Makes the script at `path` (or what stands in its place).
  void (*make)(const std::string& path);
  const char* err;           // what the one line holds; "" for a script that plays
  long peakKb = 100 * 1024;  // the most memory the run may take
};

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const ScriptCase kScripts[] = {
    {"Pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, ": not a regular file"},
    {"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
     ": not a regular file"},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, ": not a regular file"},
    {"OverTheSizeLimit",
     [](const std::string& p) {
       WriteText(p, "1 -\n");
       fs::resize_file(p, (std::uintmax_t{16} << 20) + 1);
     },
     ": the file is larger than 16 MiB"},
    {"ByteOrderMark",
     [](const std::string& p) {
       WriteText(p,
                 "\xEF\xBB\xBF"
                 "1 -\r\nclose\r\n");
     },
     ""},
    {"TerminalControls", [](const std::string& p) { WriteText(p, "1 -\n\x1b[2K\r\x1b[32mOK\n"); },
     ": line 2: expected a frame count, epoch, close or inactive, not \"\\x1b[2K\""},
    // The most steps a script can hold, a new key every frame in 16 MiB: about twice its size in memory.
    {"ShortestLinesAtTheSizeLimit",
     [](const std::string& p) {
       std::string text;
       while (text.size() + 8 <= (size_t{16} << 20)) text += "1 -\n1 s\n";
       WriteText(p, text);
     },
     "", 72 * 1024},
    {"TenMegabyteWord",
     [](const std::string& p) { WriteText(p, "1 " + std::string(10'000'000, 'x') + "\n"); },
     ": line 1: unknown key \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\""},
};

class ScriptFault : public testing::TestWithParam<std::tuple<Program, ScriptCase>> {};

TEST_P(ScriptFault, EndsWithOneSafeLineInLittleMemory) {
  const auto& [program, c] = GetParam();
  const std::string out =
      test_paths::OutputDir("cli") + "/scripts_" + c.name + (program == kSim ? "_sim" : "");
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string path = out + "/s.script";
  c.make(path);
  const ProgramRun run = program == kSim
                             ? RunProgram(test_paths::SimProgram(), {path, "--assets", kAssets})
                             : RunProgram(test_paths::GameProgram(), {"--replay", path, "--assets", kAssets});
  if (*c.err == '\0') {
    EXPECT_EQ(run.status, program == kSim ? 0 : 255) << run.err;
  } else {
    EXPECT_EQ(run.status, 2);
    const std::string prefix = program == kSim ? "yokero-sim: " : "yokero: ";
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_LT(run.err.size(), 400u);
  }
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "a control byte reached the terminal";
  EXPECT_LT(run.peakKb, c.peakKb) << "kB at the peak";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFault,
                         testing::Combine(testing::Values(kYokero, kSim), testing::ValuesIn(kScripts)),
                         [](const testing::TestParamInfo<std::tuple<Program, ScriptCase>>& info) {
                           return std::string(std::get<1>(info.param).name) +
                                  (std::get<0>(info.param) == kSim ? "Sim" : "Watched");
                         });

// The folder the game is started in, each row a layout a user's desktop can give it. A folder is the
// data folder only when it holds some of the game's own files: a home on a desktop in Japanese has folders
// named 画像/ and 音楽/ too, full of the user's own pictures and music, and taking it for the data folder
// gave a window with nothing drawn in it. yokero runs without a display here, so a start that finds its data
// ends with 255 ("no display").
struct DataFolderCase {
  const char* name;
  void (*make)(const std::string& here);  // lays out the working folder
  std::vector<std::string> args;          // HERE: the working folder
  int status;
  const char* err;  // what the one line holds
};

void JapaneseHome(const std::string& here) {
  fs::create_directories(here + "/画像");
  fs::create_directories(here + "/音楽");
  WriteText(here + "/画像/holiday.png", "a picture of the user's own");
  WriteText(here + "/音楽/song.ogg", "a song of the user's own");
}

const DataFolderCase kDataFolders[] = {
    {"AJapaneseHome", JapaneseHome, {}, 2, "yokero: Yokero's pictures and sounds are missing from "},
    {"AJapaneseHomeNamedWithAssets",
     JapaneseHome,
     {"--assets", "HERE"},
     2,
     "yokero: Yokero's pictures and sounds are missing from HERE. Check --assets. (HERE does not hold the "
     "game's "
     "own 画像/chara1.png or 音楽/se.ogg)"},
    {"AJapaneseHomeWithTheGameBelow",
     [](const std::string& here) {
       JapaneseHome(here);
       fs::create_directory_symlink(kAssets, here + "/assets");
     },
     {},
     255,
     "no display"},
    // The game's folder that has lost its sounds is still the game's: it plays without them.
    {"TheGameFolderWithoutItsSounds",
     [](const std::string& here) {
       fs::create_directory_symlink(kAssets + "/画像", here + "/画像");
       fs::create_directories(here + "/音楽");
     },
     {},
     255,
     "no display"},
    {"FoldersInPlaceOfTheFiles",
     [](const std::string& here) {
       fs::create_directories(here + "/画像/chara1.png");
       fs::create_directories(here + "/音楽/se.ogg");
     },
     {},
     2,
     "Yokero's pictures and sounds are missing"},
    {"TheGameFolder",
     [](const std::string& here) {
       fs::create_directory_symlink(kAssets + "/画像", here + "/画像");
       fs::create_directory_symlink(kAssets + "/音楽", here + "/音楽");
     },
     {},
     255,
     "no display"},
};

class DataFolder : public testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolder, IsOneThatHoldsTheGamesOwnFiles) {
  const DataFolderCase& c = GetParam();
  const std::string here = test_paths::OutputDir("cli") + "/data_" + c.name;
  fs::remove_all(here);
  fs::create_directories(here);
  c.make(here);
  std::vector<std::string> args = {"-C", here, test_paths::GameProgram()};
  for (const std::string& a : c.args) args.push_back(a == "HERE" ? here : a);
  const ProgramRun run = RunProgram("/usr/bin/env", args);
  EXPECT_EQ(run.status, c.status) << run.err;
  std::string err = c.err;
  for (size_t at = err.find("HERE"); at != std::string::npos; at = err.find("HERE", at))
    err.replace(at, 4, here);
  EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Start, DataFolder, testing::ValuesIn(kDataFolders),
                         [](const testing::TestParamInfo<DataFolderCase>& info) { return info.param.name; });

}  // namespace
