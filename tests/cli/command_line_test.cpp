// The command lines of yokero and yokero-sim, as a user types them: each line with its exit code and what
// it prints. yokero runs without a display here, in a folder without the game's data: a line it accepts
// ends with 2 at the data ("Yokero's pictures and sounds are missing"), or with --assets with 255 ("no
// display") once the window would open, while a bad line ends with 2 before any of that.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/support/test_paths.h"

namespace {

// `text` with every run of digits written as 9, for files that hold a date.
std::string Digits(const std::string& text) {
  std::string shown;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit || shown.empty() || shown.back() != '9') shown += digit ? '9' : c;
  }
  return shown;
}

enum Program { kYokero, kSim };

struct Line {
  const char* name;
  Program program;
  std::vector<std::string> args;  // SCRIPT: a good script; LONG: one of 600 frames (10 s); BROKEN: a script
                                  // with a bad line 2; OUT: a folder for outputs; ASSETS: the game's data
  int status;
  const char* out;    // a text stdout holds ("" for nothing to check)
  const char* err;    // a text stderr holds
  bool usage = true;  // with exit code 2: a fault of the command line itself, answered with the usage
  const char* file = nullptr;  // a file in OUT the run leaves behind (none: the run leaves nothing there)
  const char* written = "";    // ... its whole text, with every run of digits written as 9
};

const Line kLines[] = {
    {"Help", kYokero, {"--help"}, 0, "usage: yokero [--fullscreen | --window] [--scale N]", ""},
    {"HelpNamesThePadButtons", kYokero, {"--help"}, 0, "only R or B", ""},
    {"HelpAmongOtherOptions", kYokero, {"--scale", "2", "--help"}, 0, "--scale N", ""},
    {"Version", kYokero, {"--version"}, 0, "yokero 1.1.0\n", ""},
    // The start-up checks come in order: the command line, the lock, the outputs, the data, the display.
    {"NoOptions", kYokero, {}, 2, "", "Yokero's pictures and sounds are missing from ", false},
    {"Fullscreen", kYokero, {"--fullscreen"}, 2, "", "; --assets DIR names their folder)", false},
    {"WindowAtScale8", kYokero, {"--window", "--scale", "8", "--assets", "ASSETS"}, 255, "", "no display"},
    {"ScaleWithEquals", kYokero, {"--scale=3", "--assets=ASSETS"}, 255, "", "no display"},
    {"AssetsWithoutData", kYokero, {"--assets", "OUT"}, 2, "", "holds neither 画像/ nor 音楽/", false},
    {"AssetsFolder", kYokero, {"--assets", "ASSETS", "--fullscreen"}, 255, "", "no display"},
    {"LastAssetsFolderCounts",
     kYokero,
     {"--assets", "/nonexistent", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    {"UnknownOption", kYokero, {"--fast"}, 2, "", "yokero: unknown option --fast\nusage: yokero"},
    {"ShortOption", kYokero, {"-f"}, 2, "", "unknown option -f"},
    {"ScaleWithoutValue", kYokero, {"--scale"}, 2, "", "--scale needs a value"},
    {"ScaleEmpty", kYokero, {"--scale="}, 2, "", "--scale needs a value"},
    {"ScaleZero", kYokero, {"--scale", "0"}, 2, "", "--scale needs a whole number from 1 to 8, not \"0\""},
    {"ScaleNine", kYokero, {"--scale", "9"}, 2, "", "not \"9\""},
    {"ScaleNotANumber", kYokero, {"--scale", "2x"}, 2, "", "not \"2x\""},
    {"ScaleSigned", kYokero, {"--scale", "+2"}, 2, "", "not \"+2\""},
    {"ScaleTwice", kYokero, {"--scale", "2", "--scale=2"}, 2, "", "--scale given twice"},
    {"FullscreenAndWindow", kYokero, {"--fullscreen", "--window"}, 2, "", "exclude each other"},
    {"FullscreenTwice", kYokero, {"--fullscreen", "--fullscreen"}, 2, "", "--fullscreen given twice"},
    {"FlagWithAValue", kYokero, {"--fullscreen=1"}, 2, "", "--fullscreen takes no value"},
    {"AnOperand", kYokero, {"game.script"}, 2, "", "unexpected argument \"game.script\""},
    {"MissingAssets",
     kYokero,
     {"--assets", "/nonexistent/assets"},
     2,
     "",
     "missing from /nonexistent/assets. Check --assets. (cannot enter /nonexistent/assets: ",
     false},
    {"BadLineWinsOverHelp", kYokero, {"--help", "--fast"}, 2, "", "unknown option --fast"},
    // A recording is made before the window opens: without a display it holds its first two lines.
    {"RecordWithoutDisplay",
     kYokero,
     {"--record", "OUT/game.script", "--assets", "ASSETS"},
     255,
     "",
     "no display",
     true,
     "game.script",
     "# yokero 9.9.9, recorded 9-9-9 9:9:9 UTC\nepoch 9\nlang en\n"},
    // ... and names the labels' language and edge: the command line's, here over the locale's English.
    {"RecordNamesTheLabels",
     kYokero,
     {"--lang", "ja", "--outline", "--record", "OUT/game.script", "--assets", "ASSETS"},
     255,
     "",
     "no display",
     true,
     "game.script",
     "# yokero 9.9.9, recorded 9-9-9 9:9:9 UTC\nepoch 9\nlang ja\noutline\n"},
    {"LangUnknown", kYokero, {"--lang", "de"}, 2, "", "--lang takes ja or en, not \"de\""},
    {"LangTwice", kYokero, {"--lang=en", "--lang=en"}, 2, "", "--lang given twice"},
    {"MuteTwice", kYokero, {"--mute", "--mute"}, 2, "", "--mute given twice"},
    {"MessageBoxWithoutDisplay",
     kYokero,
     {"--message-box", "--mute", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    {"SimLang", kSim, {"SCRIPT", "--lang", "en", "--outline", "--assets=ASSETS"}, 0, "", ""},
    {"SimLangUnknown", kSim, {"SCRIPT", "--lang", "fr"}, 2, "", "--lang takes ja or en"},
    {"RecordUnwritable",
     kYokero,
     {"--record=OUT/close.script/game.script"},
     2,
     "",
     "yokero: cannot write the recording ",
     false},
    {"RecordTwice",
     kYokero,
     {"--record", "OUT/a.script", "--record", "OUT/b.script"},
     2,
     "",
     "--record given twice"},
    // Practice from a recording writes a new one: the one watched is no output.
    {"RecordOverTheReplay",
     kYokero,
     {"--record", "SCRIPT", "--replay", "SCRIPT"},
     2,
     "",
     ": it is the script ",
     false},
    // ... which starts with the watched one's header.
    {"RecordWhileReplaying",
     kYokero,
     {"--replay", "SCRIPT", "--record", "OUT/game.script", "--assets", "ASSETS"},
     255,
     "",
     "no display",
     true,
     "game.script",
     "# yokero 9.9.9, recorded 9-9-9 9:9:9 UTC\nepoch 9\nlang ja\n"},
    {"ReplayWithoutDisplay",
     kYokero,
     {"--replay", "SCRIPT", "--fullscreen", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    // A recording that the game cannot reach its data for is not left behind.
    {"RecordWithoutData",
     kYokero,
     {"--record", "OUT/game.script"},
     2,
     "",
     "Yokero's pictures and sounds are missing",
     false},
    {"ReplayBroken",
     kYokero,
     {"--replay", "BROKEN"},
     2,
     "",
     "broken.script: line 2: unknown key \"jump\"",
     false},
    {"ReplayMissing",
     kYokero,
     {"--replay", "OUT/none.script"},
     2,
     "",
     "yokero: cannot read the script ",
     false},
    {"TraceWithoutDisplay",
     kYokero,
     {"--trace", "OUT/game.jsonl", "--replay", "SCRIPT", "--assets", "ASSETS"},
     255,
     "",
     "no display",
     true,
     "game.jsonl",
     "{\"exit\":-9,\"calls\":[]}\n"},
    {"TraceUnwritable",
     kYokero,
     {"--trace", "OUT/close.script/t.jsonl"},
     2,
     "",
     "cannot write the trace ",
     false},
    {"SimWithEquals", kSim, {"SCRIPT", "--trace=OUT/trace.jsonl", "--assets=ASSETS"}, 0, "", ""},
    {"SimAssetsWithoutData",
     kSim,
     {"SCRIPT", "--assets", "OUT"},
     2,
     "",
     "holds neither 画像/ nor 音楽/",
     false},
    {"SimWithoutData",
     kSim,
     {"SCRIPT", "--trace", "OUT/game.jsonl"},
     2,
     "",
     "yokero-sim: Yokero's pictures and sounds are missing",
     false},
    {"SimOutputGivenTwice",
     kSim,
     {"SCRIPT", "--wav", "OUT/a.wav", "--wav", "OUT/b.wav"},
     2,
     "",
     "--wav given twice"},
    // --start: where a watched script starts to show, in seconds of 60 frames or in frames; refused before
    // the window opens when it lies past the script's last frame.
    {"StartAtZero",
     kYokero,
     {"--replay", "SCRIPT", "--start", "0", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    {"StartInTheMiddle",
     kYokero,
     {"--replay", "LONG", "--start=5.5", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    {"StartAtTheLastFrame",
     kYokero,
     {"--start", "599f", "--replay", "LONG", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    {"StartPartOfAFrame",
     kYokero,
     {"--replay", "SCRIPT", "--start", "0.01", "--assets", "ASSETS"},
     255,
     "",
     "no display"},
    {"StartPastTheEnd",
     kYokero,
     {"--replay", "LONG", "--start", "10", "--assets", "ASSETS"},
     2,
     "",
     "yokero: --start: frame 600 is past the end of ",
     false},
    {"StartPastTheEndSaysTheLength",
     kYokero,
     {"--replay", "LONG", "--start", "62.5"},
     2,
     "",
     "long.script, which has 600 frames (10.00 s at 60 frames a second; the last is frame 599)\n",
     false},
    {"StartPastTheEndInFrames",
     kYokero,
     {"--replay", "SCRIPT", "--start", "1f"},
     2,
     "",
     "frame 1 is past the end",
     false},
    {"StartBad",
     kYokero,
     {"--replay", "SCRIPT", "--start", "1:30"},
     2,
     "",
     "--start takes seconds (62.5) or frames with an f (3720f), not \"1:30\""},
    {"StartNegative", kYokero, {"--replay", "SCRIPT", "--start=-1"}, 2, "", "not \"-1\""},
    {"StartPointAlone", kYokero, {"--replay", "SCRIPT", "--start", "5."}, 2, "", "not \"5.\""},
    {"StartFramesNotWhole", kYokero, {"--replay", "SCRIPT", "--start", "2.5f"}, 2, "", "not \"2.5f\""},
    {"StartEmpty", kYokero, {"--replay", "SCRIPT", "--start="}, 2, "", "--start needs a value"},
    {"StartTwice",
     kYokero,
     {"--replay", "SCRIPT", "--start", "1", "--start", "1"},
     2,
     "",
     "--start given twice"},
    {"StartWithoutReplay", kYokero, {"--start", "1"}, 2, "", "yokero: --start needs --replay\nusage: yokero"},
    {"SimStart", kSim, {"LONG", "--start", "5", "--trace", "OUT/trace.jsonl", "--assets=ASSETS"}, 0, "", ""},
    {"SimStartPastTheEnd",
     kSim,
     {"LONG", "--start", "600f", "--assets=ASSETS"},
     2,
     "",
     "yokero-sim: --start: frame 600 is past the end of ",
     false},
    {"SimStartBad", kSim, {"LONG", "--start", "x"}, 2, "", "--start takes seconds"},
    {"SimFlagLikeValue",
     kSim,
     {"SCRIPT", "--every=x", "--frames", "OUT"},
     2,
     "",
     "--every needs a whole number of frames from 1 up"},
};

class CommandLineTest : public testing::TestWithParam<Line> {};

TEST_P(CommandLineTest, ExitsAndSays) {
  const Line& line = GetParam();
  // A folder of each line's own: the lines run side by side.
  const std::string out = test_paths::OutputDir("cli") + "/" + line.name;
  mkdir(out.c_str(), 0777);
  const std::string script = out + "/close.script";
  std::ofstream(script) << "1 -\nclose\n";
  const std::string longScript = out + "/long.script";
  std::ofstream(longScript) << "600 -\nclose\n";
  const std::string broken = out + "/broken.script";
  std::ofstream(broken) << "1 -\n2 jump\n";
  for (const char* made : {"game.script", "game.jsonl"}) unlink((out + "/" + made).c_str());
  std::vector<std::string> args;
  for (const std::string& a : line.args) {
    if (a == "SCRIPT") {
      args.push_back(script);
    } else if (a == "LONG") {
      args.push_back(longScript);
    } else if (a == "BROKEN") {
      args.push_back(broken);
    } else if (a.find("OUT") != std::string::npos) {
      args.push_back(std::string(a).replace(a.find("OUT"), 3, out));
    } else if (a.find("ASSETS") != std::string::npos) {
      args.push_back(std::string(a).replace(a.find("ASSETS"), 6, test_paths::AssetsDir()));
    } else {
      args.push_back(a);
    }
  }
  const ProgramRun run =
      RunProgram(line.program == kYokero ? test_paths::GameProgram() : test_paths::SimProgram(), args);
  EXPECT_EQ(run.status, line.status) << run.err;
  EXPECT_NE(run.out.find(line.out), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(line.err), std::string::npos) << run.err;
  if (line.status == 2) {
    // One line naming the fault, then the usage where the command line is at fault, and nothing on stdout.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), line.usage ? 2 : 1) << run.err;
    EXPECT_EQ(run.err.find("\nusage: yokero") != std::string::npos, line.usage) << run.err;
    EXPECT_EQ(run.out, "");
  }
  for (const char* made : {"game.script", "game.jsonl"}) {
    const bool expected = line.file != nullptr && std::string(line.file) == made;
    EXPECT_EQ(access((out + "/" + made).c_str(), F_OK) == 0, expected) << made;
    if (expected) {
      EXPECT_EQ(Digits(ReadAll(out + "/" + made)), line.written);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<Line>& info) { return info.param.name; });

// --help shows the keys as the player's settings bind them, read as the window reads them: silently, but
// for one line when the file could not all be read.
struct HelpCase {
  const char* name;
  const char* settings;           // settings.ini's text; nullptr: no file; "FOLDER": a folder in its place
  std::vector<const char*> rows;  // lines of the keys table
  bool warned;                    // one line on stderr says the settings could not all be read
};

const HelpCase kHelpCases[] = {
    {"NoSettings",
     nullptr,
     {"Up            D-pad \u2191, left stick  up: walk up", "S             Y                    super: ",
      "R             B                    title: on the Game-over screen, back to the title (only R or B)",
      "Escape        Back                 quit: ", "P                                  pause",
      "F1                                 show the keys",
      "Backspace                          while playing, held: a second back, four times a second"},
     false},
    // Backspace given to an action plays it, and rewinds no more.
    {"BackspaceBound",
     "[keys]\njump = Backspace, Space\n",
     {"Backspace, Space", "              A, Start             jump: ",
      "(no key)                           while playing, held: a second back"},
     false},
    {"Wasd",
     "[keys]\nup = W\nleft = A\ndown = S\nright = D\nsuper = Q\n",
     {"W             D-pad \u2191, left stick  up: walk up",
      "A             D-pad \u2190, left stick  left: walk left",
      "S             D-pad \u2193, left stick  down: walk down",
      "D             D-pad \u2192, left stick  right: walk right",
      "Q             Y                    super: ", "Space         A, Start             jump: "},
     false},
    // An action left without a key shows so; the window, not --help, names it.
    {"ADefaultMoved",
     "[keys]\ndown = S\n",
     {"S             D-pad \u2193, left stick  down: walk down",
      "(no key)      Y                    super: "},
     false},
    {"MoreKeysThanTheColumnHolds",
     "[keys]\nquit = Left Shift, Keypad Enter\ntitle = T\n",
     {"Escape, Left Shift, Keypad Enter", "              Back                 quit: ",
      "T             B                    title: on the Game-over screen, back to the title (only T or B)"},
     false},
    {"BadLines",
     "[keys]\njump = P\nfire = X\nbeam = J\n",
     {"Space         A, Start             jump: ", "J             X                    beam: "},
     true},
    {"AFolderInItsPlace", "FOLDER", {"Up            D-pad \u2191, left stick  up: walk up"}, true},
};

class HelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, ShowsTheKeysAsBound) {
  const HelpCase& c = GetParam();
  const std::string config = test_paths::OutputDir("cli") + "/help_" + c.name;
  const std::string path = config + "/yokero/settings.ini";
  mkdir(config.c_str(), 0777);
  mkdir((config + "/yokero").c_str(), 0777);
  rmdir(path.c_str());
  unlink(path.c_str());
  if (c.settings && std::string(c.settings) == "FOLDER") {
    mkdir(path.c_str(), 0777);
  } else if (c.settings) {
    std::ofstream(path) << c.settings;
  }
  const ProgramRun run = RunProgram(test_paths::GameProgram(), {"--help"}, {"XDG_CONFIG_HOME=" + config});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* row : c.rows) EXPECT_NE(run.out.find("\n" + std::string(row)), std::string::npos) << row;
  // The window's own keys that act alone (P, M, F11, F12 and any more) and Escape.
  EXPECT_NE(run.out.find("\nOne key plays one action. P, M, F11, F12"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" and Escape cannot be bound, and Escape always quits.\n"), std::string::npos);
  EXPECT_EQ(run.err, c.warned ? "yokero: settings " + path +
                                    ": not all of it could be read (the window names what, as it opens)\n"
                              : "");
}

INSTANTIATE_TEST_SUITE_P(Settings, HelpTest, testing::ValuesIn(kHelpCases),
                         [](const testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

}  // namespace
