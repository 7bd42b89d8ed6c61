// The language of the labels: by name, by the user's locale, by who named it, and the pictures drawn again
// in English.
#include "kit/assets/language.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace kit {
namespace {

struct LocaleCase {
  std::map<std::string, std::string> variables;
  std::optional<Language> expected;
};

TEST(Language, TheFirstLocaleVariableSetDecides) {
  const Language ja = Language::kJapanese;
  const Language en = Language::kEnglish;
  const LocaleCase cases[] = {
      {{}, std::nullopt},
      {{{"LANGUAGE", ""}, {"LANG", ""}}, std::nullopt},
      {{{"LANG", "ja_JP.UTF-8"}}, ja},
      {{{"LANG", "ja"}}, ja},
      {{{"LANG", "en_US.UTF-8"}}, en},
      {{{"LANG", "C"}}, en},
      {{{"LANG", "C.UTF-8"}}, en},
      {{{"LC_MESSAGES", "ja_JP.eucJP"}, {"LANG", "en_GB.UTF-8"}}, ja},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, en},
      {{{"LANGUAGE", "ja:en"}, {"LC_ALL", "en_US.UTF-8"}}, ja},
      {{{"LANGUAGE", "fr:ja"}, {"LANG", "ja_JP.UTF-8"}}, en},
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, ja},
  };
  for (const LocaleCase& c : cases) {
    const auto read = [&c](const char* name) -> const char* {
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
    EXPECT_EQ(LanguageOfLocale(read), c.expected) << shown;
  }
}

TEST(Language, NamesAreJaAndEn) {
  EXPECT_EQ(LanguageNamed("ja"), Language::kJapanese);
  EXPECT_EQ(LanguageNamed("en"), Language::kEnglish);
  for (const char* bad : {"", "JA", "english", "en_US", "jp"})
    EXPECT_EQ(LanguageNamed(bad), std::nullopt) << bad;
  EXPECT_EQ(LanguageName(Language::kEnglish), "en");
  EXPECT_EQ(LanguageName(Language::kJapanese), "ja");
}

// Who names the language, for the window (the command line, the settings, the locale, then a watched
// script's lang line) and for yokero-sim (the command line, then the script's line: no settings, no
// locale). The viewer's choice wins over what the script's player saw.
struct ChoiceCase {
  const char* name;
  LanguageChoices choices;
  Language expected;
};

TEST(Language, TheViewersChoiceWinsOverTheScripts) {
  constexpr std::optional<Language> none;
  const Language ja = Language::kJapanese;
  const Language en = Language::kEnglish;
  const ChoiceCase cases[] = {
      // Playing: nothing names a language, the game is in English.
      {"PlayingNothingNamed", {none, none, none, false, none}, en},
      {"PlayingLocale", {none, none, ja, false, none}, ja},
      {"PlayingSettingsOverLocale", {none, en, ja, false, none}, en},
      {"PlayingCommandLineOverAll", {ja, en, en, false, none}, ja},
      // Watching in the window: the script's line is the default, Japanese without one.
      {"WatchingNoLangLine", {none, none, none, true, none}, ja},
      {"WatchingLangLine", {none, none, none, true, en}, en},
      {"WatchingLocaleOverLangLine", {none, none, en, true, ja}, en},
      {"WatchingLocaleOverNoLangLine", {none, none, en, true, none}, en},
      {"WatchingSettingsOverLangLine", {none, ja, en, true, en}, ja},
      {"WatchingCommandLineOverAll", {en, ja, ja, true, ja}, en},
      // yokero-sim: only the command line and the script (without --lang, as the two first watching cases).
      {"SimCommandLineOverNoLangLine", {en, none, none, true, none}, en},
      {"SimCommandLineOverLangLine", {ja, none, none, true, en}, ja},
  };
  for (const ChoiceCase& c : cases) EXPECT_EQ(ChooseLanguage(c.choices), c.expected) << c.name;
}

TEST(Language, AGameOverPictureHasAnEnglishTwin) {
  EXPECT_EQ(TwinToLoad("画像/gameover.png", Language::kEnglish), "画像/gameover.en.png");
  EXPECT_EQ(TwinToLoad("/some/data/画像/gameover.png", Language::kEnglish),
            "/some/data/画像/gameover.en.png");
  EXPECT_EQ(TwinToLoad("gameover.png", Language::kEnglish), "gameover.en.png");
  EXPECT_EQ(TwinToLoad("画像/gameover.png", Language::kJapanese), std::nullopt);
  for (const char* other :
       {"画像/kuria.png", "画像/xgameover.png", "画像/gameover.png/", "", "gameover.en.png"})
    EXPECT_EQ(TwinToLoad(other, Language::kEnglish), std::nullopt) << other;
  for (const PictureTwin& twin : PictureTwins()) EXPECT_NE(twin.file, twin.english);
}

}  // namespace
}  // namespace kit
