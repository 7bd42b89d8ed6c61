// yokero in a browser: the same game as the desktop's, on the page. The dice count from the second the
// page opened, or from the page's `?epoch=` (tests give one, so that a run does not depend on when it
// happens). Each line of the game goes to the page as a line of yokero-sim's script, through
// Module.onScriptLine, the epoch first, and into the page's recording, /recording.script, written as the
// desktop's `--record` writes it. Given a recording to watch (Module.watchScript: the page's link or a
// file), the page plays it as `yokero --replay` does. When the game ends the page hears of it, with the
// game's exit code.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/web/page.h"
#include "replay/output_file.h"
#include "replay/script_reader.h"
#include "replay/script_writer.h"
#include "shell/run_game.h"

namespace {

constexpr int kEpochBytes = 64;
constexpr const char* kRecording = "/recording.script";

// clang-format off
EM_JS(void, TellPageEnded, (int code), {
  if (Module['onGameEnded']) Module['onGameEnded'](code);
});

EM_JS(void, TellPageScriptLine, (const char* line), {
  if (Module['onScriptLine']) Module['onScriptLine'](UTF8ToString(line));
});

EM_JS(void, TellPageWatchRefused, (const char* why), {
  if (Module['onWatchRefused']) Module['onWatchRefused'](UTF8ToString(why));
});

// The page's ?epoch= as written, into `buffer`: its length in bytes, or -1 when the page has none.
EM_JS(int, ReadEpochParameter, (char* buffer, int size), {
  const value = new URLSearchParams(location.search).get('epoch');
  if (value === null) return -1;
  stringToUTF8(value, buffer, size);
  return lengthBytesUTF8(value);
});

// The length in bytes of page's text `name` (Module.watchScript, the recording to watch; or
// Module.soundsComing, the sound files the page brings later, a line each), -1 when it has none.
EM_JS(int, PageTextBytes, (const char* name), {
  const text = Module[UTF8ToString(name)];
  return typeof text === 'string' ? lengthBytesUTF8(text) : -1;
});

EM_JS(void, ReadPageText, (const char* name, char* buffer, int size), {
  stringToUTF8(Module[UTF8ToString(name)], buffer, size);
});
// clang-format on

void Tell(const std::string& line) { TellPageScriptLine(line.c_str()); }

std::string PageText(const char* name) {
  const int bytes = PageTextBytes(name);
  if (bytes < 0) return {};
  std::vector<char> buffer(static_cast<size_t>(bytes) + 1);
  ReadPageText(name, buffer.data(), bytes + 1);
  return std::string(buffer.data(), static_cast<size_t>(bytes));
}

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

// The recording the page was given to watch, when it has one and it is a valid script. A script that is
// not valid is refused with the reason, and the page's player plays instead.
bool ReadWatched(kit::PageOptions& page) {
  if (PageTextBytes("watchScript") < 0) return false;
  replay::ScriptInput input;
  std::string error;
  if (!replay::ReadScript(PageText("watchScript"), &input, &error)) {
    std::fprintf(stderr, "yokero: the recording to watch is not valid: %s\n", error.c_str());
    TellPageWatchRefused(error.c_str());
    return false;
  }
  page.epoch = input.epoch;
  page.watch = std::move(input.steps);
  return true;
}

std::optional<replay::OutputFile> gRecordingFile;
std::unique_ptr<replay::ScriptWriter> gRecording;

}  // namespace

// Writes the run of frames in progress into the recording, so that the page can hand the game so far to
// the player ("Save recording", "Copy link"). The lines that follow go on after it: two runs of the same
// keys in a row mean what one would.
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_recording_flush() {
  if (gRecording) gRecording->Finish();
}

int main() {
  kit::PageOptions page;
  const std::string coming = PageText("soundsComing");
  for (size_t start = 0; start < coming.size();) {
    const size_t end = std::min(coming.find('\n', start), coming.size());
    if (end > start) page.soundsComing.push_back(coming.substr(start, end - start));
    start = end + 1;
  }
  if (!ReadWatched(page)) {
    page.epoch = StartSecond();
    Tell("epoch " + std::to_string(page.epoch));
    std::string why;
    gRecordingFile = replay::OutputFile::Open(kRecording, &why);
    if (gRecordingFile && gRecordingFile->Start())
      gRecording = std::make_unique<replay::ScriptWriter>(*gRecordingFile);
    if (gRecording && !gRecording->WriteHeader("yokero " YOKERO_VERSION " (page)", page.epoch))
      gRecording.reset();
    page.onLine = [](const kit::ScriptLine& line) {
      Tell(replay::LineText(line));
      if (gRecording) gRecording->Take(line);
    };
  }
  kit::UsePage(std::move(page));
  const int code = KitRun(&RunGame);
  if (gRecording) gRecording->Finish();
  TellPageEnded(code);
  return code;
}
