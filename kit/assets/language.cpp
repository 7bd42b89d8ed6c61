#include "kit/assets/language.h"

namespace kit {
namespace {

// Each English line is ours: short and plain, drawn where the game draws its own, and narrow enough to
// end inside the 640 px frame from there (a Latin letter is half as wide as a Japanese one).
constexpr GameLine kGameLines[] = {
    // The Title screen, at (20, 240).
    {"左があなたで右が敵です。敵を避けましょう。スペースキーでスタート",
     "You are on the left, the enemy on the right. Dodge it! Press Space to start."},
    // The four announcements, the stage's hints, in green.
    {"右下から何か来ています。", "Something is coming from the bottom right."},
    {"敵がパワーアップしそうです。", "The enemy is about to power up."},
    {"敵は左上に幻を作りだそうとしています。幻には当たっても平気らしいです。",
     "The enemy is making a phantom at the top left. Touching it seems safe."},
    {"もうすぐ友達が助けに来てくれそうです。", "A friend will come to your rescue soon."},
    // The Ending screen's five lines, at x 10.
    {"あなたはすごい", "You are amazing."},
    {"こんなゲームをクリアしたあなたはすごい", "You beat a game like this. You're amazing."},
    {"この画面を見ている人がいるなら本当に嬉しいです。", "If anyone is reading this, I'm truly happy."},
    {"プレイしてくれてありがとうございました。", "Thank you for playing."},
    {"ESCAPEキーか右上の×で終了してください。", "Press Escape or close the window to quit."},
};

constexpr PictureTwin kPictureTwins[] = {
    // The Game-over screen's keys, R and Esc, told in words.
    {"gameover.png", "gameover.en.png"},
};

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ja") return Language::kJapanese;
  if (name == "en") return Language::kEnglish;
  return std::nullopt;
}

std::string_view LanguageName(Language language) { return language == Language::kJapanese ? "ja" : "en"; }

std::optional<Language> LanguageOfLocale(const std::function<const char*(const char*)>& variable) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = variable(name);
    if (value == nullptr || *value == '\0') continue;
    // LANGUAGE lists languages by preference, separated by colons: the first one counts.
    const std::string_view first = std::string_view(value).substr(0, std::string_view(value).find(':'));
    return first.starts_with("ja") ? Language::kJapanese : Language::kEnglish;
  }
  return std::nullopt;
}

Language ChooseLanguage(const LanguageChoices& choices) {
  for (const std::optional<Language>& viewers : {choices.commandLine, choices.settings, choices.locale}) {
    if (viewers) return *viewers;
  }
  if (choices.watching) return choices.script.value_or(Language::kJapanese);
  return Language::kEnglish;
}

std::span<const GameLine> GameLines() { return kGameLines; }

bool IsTitleLine(const char* text) { return text != nullptr && kGameLines[0].japanese == text; }

const char* LineToDraw(const char* text, Language language) {
  if (language != Language::kEnglish || text == nullptr) return text;
  for (const GameLine& line : kGameLines) {
    if (line.japanese == text) return line.english.data();
  }
  return text;
}

std::span<const PictureTwin> PictureTwins() { return kPictureTwins; }

std::optional<std::string> TwinToLoad(std::string_view path, Language language) {
  if (language != Language::kEnglish) return std::nullopt;
  const size_t slash = path.find_last_of('/');
  const size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  for (const PictureTwin& twin : kPictureTwins) {
    if (path.substr(nameAt) == twin.file)
      return std::string(path.substr(0, nameAt)) + std::string(twin.english);
  }
  return std::nullopt;
}

}  // namespace kit
