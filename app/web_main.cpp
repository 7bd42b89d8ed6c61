// yokero in a browser: the same game as the desktop's, on the page. The dice count from the second the
// page opened, or from the page's `?epoch=` (tests give one, so that a run does not depend on when it
// happens). Each line of the game goes to the page as a line of yokero-sim's script, through
// Module.onScriptLine, the epoch first, so that the page holds the game as a script that replays it.
// When the game ends the page hears of it, with the game's exit code, and says so.
#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "kit/kit.h"
#include "kit/web/page.h"
#include "replay/script_reader.h"
#include "replay/script_writer.h"
#include "shell/run_game.h"

namespace {

constexpr int kEpochBytes = 64;

// clang-format off
EM_JS(void, TellPageEnded, (int code), {
  if (Module['onGameEnded']) Module['onGameEnded'](code);
});

EM_JS(void, TellPageScriptLine, (const char* line), {
  if (Module['onScriptLine']) Module['onScriptLine'](UTF8ToString(line));
});

// The page's ?epoch= as written, into `buffer`: its length in bytes, or -1 when the page has none.
EM_JS(int, ReadEpochParameter, (char* buffer, int size), {
  const value = new URLSearchParams(location.search).get('epoch');
  if (value === null) return -1;
  stringToUTF8(value, buffer, size);
  return lengthBytesUTF8(value);
});
// clang-format on

void Tell(const std::string& line) { TellPageScriptLine(line.c_str()); }

// The page's start-up second: its ?epoch=, read as a script's `epoch` line, or the second it opened.
int64_t StartSecond() {
  const auto opened = static_cast<int64_t>(std::time(nullptr));
  char buffer[kEpochBytes] = {};
  const int length = ReadEpochParameter(buffer, kEpochBytes);
  if (length < 0) return opened;
  const std::string value = length < kEpochBytes ? std::string(buffer, static_cast<size_t>(length)) : "";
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

}  // namespace

int main() {
  kit::PageOptions page;
  page.epoch = StartSecond();
  Tell("epoch " + std::to_string(page.epoch));
  page.onLine = [](const kit::ScriptLine& line) { Tell(replay::LineText(line)); };
  kit::UsePage(std::move(page));
  const int code = KitRun(&RunGame);
  TellPageEnded(code);
  return code;
}
