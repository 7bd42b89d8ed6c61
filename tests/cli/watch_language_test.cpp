// The language a watched game is drawn in, by yokero: the viewer's --lang, else the settings' lang=, else
// the locale when one of its variables is set and not empty, else the script's lang line, else Japanese.
// The edge: the viewer's or the script's. A recording made while watching names what the viewer sees; it
// is written before the window opens, so it shows here without a display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct WatchCase {
  const char* name;
  const char* script;             // the watched script's header lines
  const char* settings;           // the settings file ("" for none)
  std::vector<std::string> env;   // the locale's variables
  std::vector<std::string> args;  // the viewer's options
  const char* labels;             // the recording's lines after its epoch
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class WatchLanguage : public testing::TestWithParam<WatchCase> {};

TEST_P(WatchLanguage, TheRecordingNamesWhatTheViewerSees) {
  const WatchCase& c = GetParam();
  const std::string out = test_paths::OutputDir("cli") + "/watch_" + c.name;
  fs::remove_all(out);
  fs::create_directories(out + "/config/yokero");
  if (*c.settings) std::ofstream(out + "/config/yokero/settings.ini") << c.settings;
  std::ofstream(out + "/watched.script") << "epoch 1767225600\n" << c.script << "1 -\nclose\n";
  std::vector<std::string> args = {"--replay", out + "/watched.script", "--record", out + "/game.script",
                                   "--assets", test_paths::AssetsDir()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + out + "/config"};
  env.insert(env.end(), c.env.begin(), c.env.end());
  const ProgramRun run = RunProgram(test_paths::GameProgram(), args, env);
  EXPECT_EQ(run.status, 255) << run.err;  // no display
  const std::string recording = ReadAll(out + "/game.script");
  const std::string epoch = "epoch 1767225600\n";
  ASSERT_NE(recording.find(epoch), std::string::npos) << recording;
  EXPECT_EQ(recording.substr(recording.find(epoch) + epoch.size()), c.labels);
}

const std::vector<std::string> kNone;
const std::vector<std::string> kEnglishLocale = {"LANG=en_US.UTF-8"};
const std::vector<std::string> kJapaneseLocale = {"LANG=ja_JP.UTF-8"};

INSTANTIATE_TEST_SUITE_P(
    Rules, WatchLanguage,
    testing::Values(
        // The viewer names nothing: the script's line, Japanese without one.
        WatchCase{"NoLangLine", "", "", kNone, kNone, "lang ja\n"},
        WatchCase{"LangLine", "lang en\n", "", kNone, kNone, "lang en\n"},
        WatchCase{"EmptyLocale", "lang en\n", "", {"LANGUAGE=", "LC_ALL=", "LANG="}, kNone, "lang en\n"},
        // The viewer's locale, settings and command line, each over the ones before.
        WatchCase{"LocaleOverNoLangLine", "", "", kEnglishLocale, kNone, "lang en\n"},
        WatchCase{"LocaleOverLangLine", "lang en\n", "", kJapaneseLocale, kNone, "lang ja\n"},
        WatchCase{"SettingsOverLocale", "lang ja\n", "lang=en\n", kJapaneseLocale, kNone, "lang en\n"},
        WatchCase{
            "CommandLineOverAll", "lang en\n", "lang=en\n", kEnglishLocale, {"--lang", "ja"}, "lang ja\n"},
        // An edge is never taken away: the script's or the viewer's.
        WatchCase{"ScriptsOutline", "lang en\noutline\n", "", kNone, kNone, "lang en\noutline\n"},
        WatchCase{"ViewersOutline", "", "outline=1\n", kNone, kNone, "lang ja\noutline\n"}),
    [](const testing::TestParamInfo<WatchCase>& info) { return info.param.name; });

}  // namespace
