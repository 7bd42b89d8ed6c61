// The language of the labels: by name, and by the user's locale.
#include "kit/assets/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kit {
namespace {

struct LocaleCase {
  std::map<std::string, std::string> variables;
  Language expected;
};

TEST(Language, TheFirstLocaleVariableSetDecides) {
  const Language ja = Language::kJapanese;
  const Language en = Language::kEnglish;
  const LocaleCase cases[] = {
      {{}, en},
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

}  // namespace
}  // namespace kit
