// The language the labels are drawn in, and whether they get a dark edge. The game always hands DrawLabel
// its own Japanese lines, so its calls and every trace stay as they are; the kit draws the English line in
// a line's place when the player asked for English. Only the pixels differ.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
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
// otherwise; nullopt when none is set. `variable` reads one (std::getenv).
std::optional<Language> LanguageOfLocale(const std::function<const char*(const char*)>& variable);

// Everyone who may name the lines' language, the viewer's choices first. A watched script's `lang` line
// says what its player saw: it is only the default for a viewer who named no language.
struct LanguageChoices {
  std::optional<Language> commandLine;  // --lang
  std::optional<Language> settings;     // the settings' lang=
  std::optional<Language> locale;       // the locale, when one of its variables is set
  bool watching = false;                // a script is watched ...
  std::optional<Language> script;       // ... and this is its lang line, when it has one
};
// The first of the command line, the settings and the locale that names a language; else, watching, the
// script's, Japanese without one; else (playing) English.
Language ChooseLanguage(const LanguageChoices& choices);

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

// A picture with words in it and its English twin: a file beside it in the same folder, drawn in its
// place when the language is English. The twin is no slot of the game's: the game loads the picture by
// its own name and the kit reads the twin instead.
struct PictureTwin {
  std::string_view file;
  std::string_view english;
};
std::span<const PictureTwin> PictureTwins();
// The path of the English twin of the picture at `path` (matched by its file name), when it has one and
// the language is English; nullopt otherwise.
std::optional<std::string> TwinToLoad(std::string_view path, Language language);

}  // namespace kit
