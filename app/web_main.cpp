// yokero in a browser: the same game as the desktop's, on the page. The dice count from the second the
// page opened, or from the page's `?epoch=` (tests give one, so that a run does not depend on when it
// happens). The lines are drawn in the browser's language (Japanese when its first language is ja...,
// English otherwise), or as the page's `?lang=ja` or `?lang=en` asks. Each line of the game goes to the
// page as a line of yokero-sim's script, through Module.onScriptLine, the epoch and the language first,
// so that the page holds the game as a script that replays it, as it was drawn. When the game ends the
// page hears of it, with the game's exit code, and says so.
#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "kit/assets/language.h"
#include "kit/kit.h"
#include "kit/web/page.h"
#include "replay/script_reader.h"
#include "replay/script_writer.h"
#include "shell/run_game.h"

namespace {

constexpr int kParameterBytes = 64;

// clang-format off
EM_JS(void, TellPageEnded, (int code), {
  if (Module['onGameEnded']) Module['onGameEnded'](code);
});

EM_JS(void, TellPageScriptLine, (const char* line), {
  if (Module['onScriptLine']) Module['onScriptLine'](UTF8ToString(line));
});

// The page's parameter `name` (?epoch=, ?lang=) as written, into `buffer`: its length in bytes, or -1
// when the page has none.
EM_JS(int, ReadParameter, (const char* name, char* buffer, int size), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return -1;
  stringToUTF8(value, buffer, size);
  return lengthBytesUTF8(value);
});

// 1 when the browser's first language is Japanese (ja, ja-JP, ...), else 0.
EM_JS(int, BrowserPrefersJapanese, (), {
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return first.toLowerCase().startsWith('ja') ? 1 : 0;
});
// clang-format on

void Tell(const std::string& line) { TellPageScriptLine(line.c_str()); }

// The page's parameter `name` as written: empty when too long to be a good one; nullopt when none is there.
std::optional<std::string> Parameter(const char* name) {
  char buffer[kParameterBytes] = {};
  const int length = ReadParameter(name, buffer, kParameterBytes);
  if (length < 0) return std::nullopt;
  return length < kParameterBytes ? std::string(buffer, static_cast<size_t>(length)) : "";
}

// The page's start-up second: its ?epoch=, read as a script's `epoch` line, or the second it opened.
int64_t StartSecond() {
  const auto opened = static_cast<int64_t>(std::time(nullptr));
  const std::optional<std::string> asked = Parameter("epoch");
  if (!asked) return opened;
  const std::string& value = *asked;
  replay::ScriptInput input;
  std::string error = "epoch needs a calendar second";
  if (!value.empty() && value.find_first_of("\n\r#") == std::string::npos &&
      replay::ReadScript("epoch " + value, &input, &error)) {
    return input.epoch;
  }
  if (error.rfind("line 1: ", 0) == 0) error.erase(0, 8);
  std::fprintf(
      stderr,
      "yokero: the page's ?epoch= is not valid (%s); the dice count from the second the page opened\n",
      error.c_str());
  return opened;
}

// The lines' language: the page's ?lang=, else the browser's.
kit::Language PageLanguage() {
  const kit::Language browsers =
      BrowserPrefersJapanese() ? kit::Language::kJapanese : kit::Language::kEnglish;
  const std::optional<std::string> asked = Parameter("lang");
  if (!asked) return browsers;
  if (const std::optional<kit::Language> language = kit::LanguageNamed(*asked)) return *language;
  std::fprintf(
      stderr, "yokero: the page's ?lang= is neither ja nor en; the lines are in the browser's language, %s\n",
      std::string(kit::LanguageName(browsers)).c_str());
  return browsers;
}

}  // namespace

int main() {
  kit::PageOptions page;
  page.epoch = StartSecond();
  Tell("epoch " + std::to_string(page.epoch));
  kit::LabelStyle labels;
  labels.language = PageLanguage();
  kit::UseLabelStyle(labels);
  Tell("lang " + std::string(kit::LanguageName(labels.language)));
  page.onLine = [](const kit::ScriptLine& line) { Tell(replay::LineText(line)); };
  kit::UsePage(std::move(page));
  const int code = KitRun(&RunGame);
  TellPageEnded(code);
  return code;
}
