// What a game started from the desktop's menu (--message-box) shows in its box when it cannot start: for
// each failure a player can meet, the plain words with what to do first, the detail after them, and the
// same on stderr in one line. SDL's box is replaced by tests/cli/shown_box.cpp, which writes the box's
// text into a file, so that no box is ever shown and none can hold a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct BoxCase {
  const char* name;
  std::vector<std::string> args;  // ASSETS: the game's data folder; HERE: the folder the game starts in
  std::vector<std::string> env;   // LOCKED: a runtime folder whose one-copy lock another copy holds
  int status;
  const char* box;  // the box's text (HERE standing for the working folder), or nullptr for no box
  const char* err;  // the one line on stderr
};

const BoxCase kBoxes[] = {
    {"NoData",
     {"--message-box"},
     {},
     2,
     "Yokero's pictures and sounds are missing from INSTALLED. Reinstall Yokero.\n\nnone of HERE, "
     "HERE/assets "
     "or INSTALLED holds 画像/chara1.png or 音楽/se.ogg; --assets DIR names their folder",
     "yokero: Yokero's pictures and sounds are missing from INSTALLED. Reinstall Yokero. (none of HERE, "
     "HERE/assets or INSTALLED holds 画像/chara1.png or 音楽/se.ogg; --assets DIR names their folder)\n"},
    // The folder --assets names is the one to check, as the player wrote it but without its detours.
    {"AssetsNotThere",
     {"--message-box", "--assets", "/nonexistent/../none/"},
     {},
     2,
     "Yokero's pictures and sounds are missing from /none. Check --assets.\n\ncannot enter /none: No such "
     "file or directory",
     "yokero: Yokero's pictures and sounds are missing from /none. Check --assets. (cannot enter /none: No "
     "such file or directory)\n"},
    {"AssetsWithoutData",
     {"--message-box", "--assets", "HERE"},
     {},
     2,
     "Yokero's pictures and sounds are missing from HERE. Check --assets.\n\nHERE holds neither 画像/ nor "
     "音楽/",
     "yokero: Yokero's pictures and sounds are missing from HERE. Check --assets. (HERE holds neither 画像/ "
     "nor 音楽/)\n"},
    {"AnotherCopy",
     {"--message-box", "--assets", "ASSETS"},
     {"XDG_RUNTIME_DIR=LOCKED"},
     255,
     "Yokero is already running. Switch to its window, or close it first.",
     "yokero: Yokero is already running. Switch to its window, or close it first.\n"},
    {"NoDisplay",
     {"--message-box", "--assets", "ASSETS"},
     {},
     255,
     "Yokero needs a graphical desktop: no display could be opened.\n\nneither DISPLAY nor WAYLAND_DISPLAY "
     "is "
     "set",
     "yokero: Yokero needs a graphical desktop: no display could be opened. (neither DISPLAY nor "
     "WAYLAND_DISPLAY is set)\n"},
    // A display that is named but cannot be reached: SDL's own reason is the detail.
    {"DisplayUnreachable",
     {"--message-box", "--assets", "ASSETS"},
     {"DISPLAY=/nonexistent/display:0"},
     255,
     "Yokero needs a graphical desktop: no display could be opened.\n\ncannot open the window on display "
     "/nonexistent/display:0: ",
     "yokero: Yokero needs a graphical desktop: no display could be opened. (cannot open the window on "
     "display /nonexistent/display:0: "},
    // Without --message-box, stderr alone says it.
    {"NoBoxAskedFor",
     {"--assets", "ASSETS"},
     {"XDG_RUNTIME_DIR=LOCKED"},
     255,
     nullptr,
     "yokero: Yokero is already running. Switch to its window, or close it first.\n"},
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class MessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBox, SaysWhatToDoFirst) {
  const BoxCase& c = GetParam();
  const std::string here = test_paths::OutputDir("cli") + "/box_" + c.name;
  fs::remove_all(here);
  fs::create_directories(here);
  const std::string runtime = here + "/runtime";
  mkdir(runtime.c_str(), 0700);
  // Another copy of the game holds the lock in LOCKED.
  const int held = open((runtime + "/yokero.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const std::string shown = here + "/shown";
  std::vector<std::string> args = {"-C", here, test_paths::GameProgram()};
  for (const std::string& a : c.args) {
    args.push_back(Replaced(Replaced(a, "ASSETS", test_paths::AssetsDir()), "HERE", here));
  }
  std::vector<std::string> env = {"LD_PRELOAD=" + test_paths::OutputDir("cli") + "/libshown_box.so",
                                  "SHOWN_BOX_FILE=" + shown};
  for (const std::string& e : c.env) env.push_back(Replaced(e, "LOCKED", runtime));
  const ProgramRun run = RunProgram("/usr/bin/env", args, env);
  close(held);
  // The installation's folder, as the game finds it from its own place (beside the build's bin/ here): an
  // absolute path without a detour through "..".
  const std::string from = "missing from ";
  const size_t named = run.err.find(from) + from.size();
  const std::string installed =
      named < from.size() ? "" : run.err.substr(named, run.err.find(". ", named) - named);
  if (std::string(c.err).find("INSTALLED") != std::string::npos) {
    EXPECT_TRUE(installed.starts_with("/")) << installed;
    EXPECT_EQ(installed.find("/.."), std::string::npos) << installed;
    EXPECT_EQ(fs::path(installed).lexically_normal().string(), installed);
  }
  const auto expected = [&](const char* text) {
    return Replaced(Replaced(text, "INSTALLED", installed), "HERE", here);
  };
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_TRUE(run.err.starts_with(expected(c.err))) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  if (c.box) {
    const std::string box = ReadAll(shown);
    EXPECT_TRUE(box.starts_with("Yokero\n" + expected(c.box))) << box;
    EXPECT_EQ(std::count(box.begin(), box.end(), '\n'),
              std::count(c.box, c.box + std::char_traits<char>::length(c.box), '\n') + 2)
        << "one box: " << box;
  } else {
    EXPECT_FALSE(fs::exists(shown)) << ReadAll(shown);
  }
}

INSTANTIATE_TEST_SUITE_P(StartUp, MessageBox, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

}  // namespace
