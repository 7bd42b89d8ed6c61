// yokero-sim draws a script in the language its command line names, else in the script's lang line, else
// in Japanese; the machine's locale and settings play no part. The Title screen's line shows which, and so
// does the Game-over picture it loads: in English its twin, whose absence here says so on stderr.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_process.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

const std::string kOut = test_paths::OutputDir("replays");
const char* const kTwinMissing = "cannot load the English picture 画像/gameover.en.png";

struct LanguageCase {
  const char* name;
  const char* langLine;           // the script's lang line ("" for none)
  std::vector<std::string> args;  // added to yokero-sim's command line
  bool english;                   // the game is drawn in English
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class SimLanguage : public testing::TestWithParam<LanguageCase> {
 protected:
  // The game's data without the Game-over picture's English twin, and a locale and settings that name
  // English, which yokero-sim does not read.
  void SetUp() override {
    base_ = kOut + "/" + std::to_string(getpid()) + "_lang";
    fs::remove_all(base_);
    const fs::path assets = test_paths::AssetsDir();
    fs::create_directories(base_ + "/assets/画像");
    fs::create_directory_symlink(assets / "音楽", base_ + "/assets/音楽");
    for (const auto& entry : fs::directory_iterator(assets / "画像")) {
      if (entry.path().filename() != "gameover.en.png")
        fs::create_symlink(entry.path(), base_ + "/assets/画像/" + entry.path().filename().string());
    }
    fs::create_directories(base_ + "/config/yokero");
    std::ofstream(base_ + "/config/yokero/settings.ini") << "lang=en\n";
    setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
    setenv("LANGUAGE", "en", 1);
    setenv("LANG", "en_US.UTF-8", 1);
  }
  void TearDown() override { fs::remove_all(base_); }

  // Three frames of the Title screen with `header` first, drawn with the data in `assets`.
  SimResult Title(const std::string& name, const std::string& header, const std::vector<std::string>& extra,
                  const std::string& assets) {
    const std::string script = base_ + "/" + name + ".script";
    const std::string trace = base_ + "/" + name + ".jsonl";
    std::ofstream(script) << header << "3 -\n";
    std::vector<std::string> args = {script,     "--trace", trace, "--frames", base_ + "/" + name,
                                     "--assets", assets};
    args.insert(args.end(), extra.begin(), extra.end());
    SimResult run = RunSimArgs(args);
    run.trace = ReadWholeFile(trace);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    return run;
  }
  // The third frame: the Title screen with its line.
  std::string Frame(const std::string& name) {
    return ReadWholeFile(base_ + "/" + name + "/frame_000002.png");
  }

  std::string base_;
};

TEST_P(SimLanguage, DrawsTheLanguageTheCommandLineOrTheScriptNames) {
  const LanguageCase& c = GetParam();
  const std::string all = test_paths::AssetsDir();
  const std::string epoch = "epoch 1767225600\n";
  const SimResult japanese = Title("ja", epoch, {"--lang", "ja"}, all);
  const SimResult english = Title("en", epoch, {"--lang", "en"}, all);
  ASSERT_NE(Frame("ja"), Frame("en")) << "the Title screen's line is drawn in either language";
  EXPECT_EQ(japanese.stderrText + english.stderrText, "");

  const SimResult run = Title("case", epoch + c.langLine, c.args, base_ + "/assets");
  EXPECT_EQ(Frame("case"), Frame(c.english ? "en" : "ja"));
  EXPECT_EQ(run.stderrText.find(kTwinMissing) != std::string::npos, c.english) << run.stderrText;
  // The trace is the game's, the same in either language.
  EXPECT_EQ(run.trace, japanese.trace);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SimLanguage,
    testing::Values(LanguageCase{"NoLangLine", "", {}, false},
                    LanguageCase{"NoLangLineLangEn", "", {"--lang", "en"}, true},
                    LanguageCase{"LangEnLine", "lang en\n", {}, true},
                    LanguageCase{"LangJaLine", "lang ja\n", {}, false},
                    LanguageCase{"LangEnLineLangJa", "lang en\n", {"--lang", "ja"}, false},
                    LanguageCase{"LangJaLineLangEn", "lang ja\n", {"--lang", "en"}, true}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

}  // namespace
