// The language the labels are drawn in, and whether they get a dark edge. The game always hands DrawLabel
// its own Japanese lines, so its calls and every trace stay as they are; the kit draws the English line in
// a line's place when the player asked for English. Only the pixels differ.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace kit {

enum class Language { kJapanese, kEnglish };

struct LabelStyle {
  Language language = Language::kJapanese;
  bool outline = false;  // a dark edge one pixel wide around every label in a light colour
  bool operator==(const LabelStyle&) const = default;
};

// The labels of the next KitInit and on, until KitEnd sets them back to Japanese without an edge.
void UseLabelStyle(const LabelStyle& style);

// "ja" and "en", as the command line, the settings and a script name them; nullopt for anything else.
std::optional<Language> LanguageNamed(std::string_view name);
std::string_view LanguageName(Language language);

// The user's language by the locale: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and
// not empty (of LANGUAGE's list, its first entry) decides, Japanese when it begins with "ja", English
// otherwise; English too when none is set. `variable` reads one (std::getenv).
Language LanguageOfLocale(const std::function<const char*(const char*)>& variable);

// One of the game's own lines and the English line drawn in its place.
struct GameLine {
  std::string_view japanese;
  std::string_view english;
};
// Every line the game draws, with its English line.
std::span<const GameLine> GameLines();
// Whether `text` is the Title screen's instruction line (the first of GameLines).
bool IsTitleLine(const char* text);
// The text to draw for `text` in `language`: its English line when it is one of the game's own lines and
// the language is English, else `text` itself.
const char* LineToDraw(const char* text, Language language);

}  // namespace kit
