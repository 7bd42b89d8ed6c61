#include "kit/assets/language.h"

namespace kit {
namespace {

// Each English line is ours: short and plain, drawn where the game draws its own, and narrow enough to
// end inside the 640 px frame from there (a Latin letter is half as wide as a Japanese one).
constexpr GameLine kGameLines[] = {
    // The Title screen, at (20, 240).
    {"左があなたで右が敵です。敵を避けましょう。スペースキーでスタート",
     "Left is you, right is the enemy. Dodge the enemy. Press Space to start."},
    // The four announcements, the stage's hints, in green.
    {"右下から何か来ています。", "Something is coming from the lower right."},
    {"敵がパワーアップしそうです。", "The enemy looks about to power up."},
    {"敵は左上に幻を作りだそうとしています。幻には当たっても平気らしいです。",
     "The enemy is making a phantom in the upper left. Touching it seems harmless."},
    {"もうすぐ友達が助けに来てくれそうです。", "A friend is coming to your rescue soon."},
    // The Ending screen's five lines, at x 10.
    {"あなたはすごい", "You are amazing."},
    {"こんなゲームをクリアしたあなたはすごい", "You cleared a game like this. You are amazing."},
    {"この画面を見ている人がいるなら本当に嬉しいです。",
     "If anyone is looking at this screen, I am truly happy."},
    {"プレイしてくれてありがとうございました。", "Thank you for playing."},
    {"ESCAPEキーか右上の×で終了してください。", "Press Escape or the × at the top right to quit."},
};

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ja") return Language::kJapanese;
  if (name == "en") return Language::kEnglish;
  return std::nullopt;
}

std::string_view LanguageName(Language language) { return language == Language::kJapanese ? "ja" : "en"; }

Language LanguageOfLocale(const std::function<const char*(const char*)>& variable) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = variable(name);
    if (value == nullptr || *value == '\0') continue;
    // LANGUAGE lists languages by preference, separated by colons: the first one counts.
    const std::string_view first = std::string_view(value).substr(0, std::string_view(value).find(':'));
    return first.starts_with("ja") ? Language::kJapanese : Language::kEnglish;
  }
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

}  // namespace kit
