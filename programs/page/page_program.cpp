// yokero in a browser: the same game as the desktop's, on the page. The dice count from the second the page
// opened, or from the page's `?epoch=` (tests give one, so that a run does not depend on when it happens).
// The lines are drawn in the browser's language (Japanese when its first language is ja..., English
// otherwise), or as the page's `?lang=ja` or `?lang=en` asks. Each line of the game goes to the page as a
// line of yokero-sim's script, through Module.onScriptLine, the epoch and the language first, and into the
// page's recording, /recording.script, written as the desktop's `--record` writes it. Given a recording to
// watch (Module.watchScript: the page's link or a file), the page plays it as `yokero --replay --record`
// does, in the recording's language: the first game key takes it over, and the page's recording holds
// the watched lines up to there and the player's after them. A link's moment (Module.watchStart, the
// link's `&t=`, read as `yokero --start` reads it) starts the recording there: the game plays its lines
// to that frame quietly first. When the game ends the page hears of it, with the game's exit code. A
// rewind (kit/rewind.h: the page's button, or Backspace) cuts the recording back to the frame the game
// goes back to, and the page hears of it (Module.onRewound), so that the lines it keeps can be cut the
// same way.
#include "programs/page/page_program.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/run_game.h"
#include "kit/assets/language.h"
#include "kit/kit.h"
#include "kit/rewind.h"
#include "kit/seek.h"
#include "kit/watch.h"
#include "kit/web/page.h"
#include "programs/replay/moment.h"
#include "programs/replay/output_file.h"
#include "programs/replay/script_reader.h"
#include "programs/replay/script_writer.h"

namespace page {
namespace {

constexpr int kParameterBytes = 64;
constexpr const char* kRecording = "/recording.script";

// clang-format off
EM_JS(void, TellPageEnded, (int code), {
  if (Module['onGameEnded']) Module['onGameEnded'](code);
});

EM_JS(void, TellPageScriptLine, (const char* line), {
  if (Module['onScriptLine']) Module['onScriptLine'](UTF8ToString(line));
});

// What the page's controls show (site/watch.js): kit/watch.h's WatchView and kit/rewind.h's RewindView,
// as Module.watchView.
EM_JS(void, HandPageWatchView,
      (int watching, double frame, double length, int speedPercent, int paused, int seeking, double target,
       int rewindAvailable, int rewindOff, const char* rewindWhyOff),
      {
        Module['watchView'] = {
          watching: watching !== 0,
          frame: frame,
          length: length,
          speedPercent: speedPercent,
          paused: paused !== 0,
          seeking: seeking !== 0,
          target: target,
          rewindAvailable: rewindAvailable !== 0,
          rewindOff: rewindOff !== 0,
          rewindWhyOff: rewindWhyOff ? UTF8ToString(rewindWhyOff) : "",
        };
      });

// The game went back from frame `from` to frame `to`: the lines after `to` are gone, and a comment in the
// recording says so.
EM_JS(void, TellPageRewound, (double from, double to), {
  if (Module['onRewound']) Module['onRewound'](from, to);
});

EM_JS(void, TellPageWatchRefused, (const char* why), {
  if (Module['onWatchRefused']) Module['onWatchRefused'](UTF8ToString(why));
});

// The link's moment cannot be started from (`why`, a line for the player): the recording plays from its
// start.
EM_JS(void, TellPageStartRefused, (const char* why), {
  if (Module['onStartRefused']) Module['onStartRefused'](UTF8ToString(why));
});

// The game starts again from its first line (a seek back): what the page kept of its lines is dropped,
// as they come again.
EM_JS(void, TellPageRestarted, (), {
  if (Module['onRestarted']) Module['onRestarted']();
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

// The length in bytes of page's text `name` (Module.watchScript, the recording to watch; Module.watchStart,
// the moment to watch it from; or Module.soundsComing, the sound files the page brings later, a line
// each), -1 when it has none.
EM_JS(int, PageTextBytes, (const char* name), {
  const text = Module[UTF8ToString(name)];
  return typeof text === 'string' ? lengthBytesUTF8(text) : -1;
});

EM_JS(void, ReadPageText, (const char* name, char* buffer, int size), {
  stringToUTF8(Module[UTF8ToString(name)], buffer, size);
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

// The sound files the page brings after the first frame, as the game names them: its text, a line each.
std::vector<std::string> SoundsComing() {
  std::vector<std::string> coming;
  const std::string text = PageText("soundsComing");
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) coming.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return coming;
}

// Seconds of frames as a player reads them: "87.73".
std::string Seconds(int64_t frames) {
  const int64_t hundredths = frames * 100 / 60;
  return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
         std::to_string(hundredths % 10);
}

// The frame to watch `script` from, as the page's link names it (nullopt: none, or one that cannot be
// started from, which the page is told, and the recording plays from its start).
std::optional<int64_t> WatchStart(const kit::Script& script) {
  if (PageTextBytes("watchStart") < 0) return std::nullopt;
  const std::string asked = PageText("watchStart");
  const std::optional<int64_t> frame = replay::ReadMoment(asked);
  const int64_t length = replay::ScriptFrames(script);
  std::string why;
  if (!frame) {
    why = "The moment in this link (t=" + asked +
          ") is neither seconds (62.5) nor frames (3720f): the recording plays from its start.";
  } else if (*frame > 0 && *frame >= length) {
    why = "The moment in this link (t=" + asked + ", frame " + std::to_string(*frame) +
          ") is past the end of the recording, which has " + std::to_string(length) + " frames (" +
          Seconds(length) + " s): it plays from its start.";
  } else {
    return frame;
  }
  std::fprintf(stderr, "yokero: %s\n", why.c_str());
  TellPageStartRefused(why.c_str());
  return std::nullopt;
}

// The recording the page was given to watch, when it has one and it is a valid script. A script that is
// not valid is refused with the reason, and the page's player plays instead.
bool ReadWatched(kit::PageOptions& options, kit::LabelStyle& labels) {
  if (PageTextBytes("watchScript") < 0) return false;
  replay::ScriptInput input;
  std::string error;
  if (!replay::ReadScript(PageText("watchScript"), &input, &error)) {
    std::fprintf(stderr, "yokero: the recording to watch is not valid: %s\n", error.c_str());
    TellPageWatchRefused(error.c_str());
    return false;
  }
  options.epoch = input.epoch;
  if (const std::optional<int64_t> start = WatchStart(input.steps)) kit::SeekToFrame(*start);
  options.watch = std::move(input.steps);
  // The recording's lang line says what its player saw; the viewer's language, the page's ?lang= or the
  // browser's, wins over it. Its edge is kept.
  labels.language = PageLanguage();
  labels.outline = input.outline;
  return true;
}

// The page's recording, written as the desktop's `--record` writes it: the file and what writes into it.
class Recording {
 public:
  explicit Recording(replay::OutputFile file) : file_(std::move(file)) {}
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Empties the file and writes the header. False when either cannot be done.
  bool Start(int64_t epoch, const kit::LabelStyle& labels) {
    return file_.Start() && writer_.WriteHeader("yokero " YOKERO_VERSION " (page)", epoch, labels);
  }
  void Take(const kit::ScriptLine& line) { writer_.Take(line); }
  // Writes the run of frames in progress. The lines that follow go on after it: two runs of the same
  // keys in a row mean what one would.
  void Flush() { writer_.Finish(); }
  // The game was rewound from frame `from` to `to` (replay::ScriptWriter::CutBack).
  void CutBack(int64_t from, int64_t to) { writer_.CutBack(from, to); }

 private:
  replay::OutputFile file_;
  replay::ScriptWriter writer_{file_};
};

// The recording of the game the page plays, while it has one. The page asks for the game so far while the
// game runs (yokero_recording_flush), so the recording lives where that call finds it.
std::optional<Recording> gRecordingInPlay;
// What the recording starts with: the game's epoch and labels.
int64_t gRecordedEpoch = 0;
kit::LabelStyle gRecordedLabels;
// The game starts again after a rewind, which has cut the recording back: it goes on from there.
bool gRewound = false;

// The game's recording: its epoch and its labels, kept for each start of the game. Each line of the game
// then goes to the page and the recording: a watched one's as the game reaches them, should the player
// take it over.
void Record(kit::PageOptions& options, const kit::LabelStyle& labels) {
  gRecordedEpoch = options.epoch;
  gRecordedLabels = labels;
  options.onLine = [](const kit::ScriptLine& line) {
    Tell(replay::LineText(line));
    if (gRecordingInPlay) gRecordingInPlay->Take(line);
  };
}

// A new game: the second its dice count from and its language, the page's own.
void PlayNew(kit::PageOptions& options, kit::LabelStyle& labels) {
  options.epoch = StartSecond();
  labels.language = PageLanguage();
  Record(options, labels);
}

// The game, each time it starts: the first time, and again after a seek back, which plays its lines from
// the first again, so the page's script and the recording start afresh with them: the epoch and the
// labels handed to the page as its script's first lines, and the file started. After a rewind the
// game's lines are not handed on again: the recording, cut back, goes on.
int RunRecordedGame() {
  static bool started = false;
  if (std::exchange(gRewound, false)) return RunGame();
  if (started) TellPageRestarted();
  started = true;
  Tell("epoch " + std::to_string(gRecordedEpoch));
  const std::string labelLines = replay::LabelLines(gRecordedLabels);
  for (size_t start = 0; start < labelLines.size();) {
    const size_t end = labelLines.find('\n', start);
    Tell(labelLines.substr(start, end - start));
    start = end + 1;
  }
  gRecordingInPlay.reset();
  std::string why;
  if (std::optional<replay::OutputFile> file = replay::OutputFile::Open(kRecording, &why)) {
    gRecordingInPlay.emplace(std::move(*file));
    if (!gRecordingInPlay->Start(gRecordedEpoch, gRecordedLabels)) gRecordingInPlay.reset();
  }
  return RunGame();
}

}  // namespace

int RunPage() {
  kit::PageOptions options;
  options.soundsComing = SoundsComing();
  kit::LabelStyle labels;
  if (ReadWatched(options, labels)) {
    // The first game key takes the watched game over, which goes on as the player's from there.
    options.takeOver = true;
    Record(options, labels);
  } else {
    PlayNew(options, labels);
  }
  kit::UseLabelStyle(labels);
  kit::OnRewindCut([](int64_t from, int64_t to) {
    gRewound = true;
    if (gRecordingInPlay) gRecordingInPlay->CutBack(from, to);
    TellPageRewound(static_cast<double>(from), static_cast<double>(to));
  });
  kit::UsePage(std::move(options));
  const int code = KitRun(&RunRecordedGame);
  if (gRecordingInPlay) gRecordingInPlay->Flush();
  TellPageEnded(code);
  return code;
}

}  // namespace page

// Writes the run of frames in progress into the recording, so that the page can hand the game so far to
// the player ("Save recording", "Copy link").
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_recording_flush() {
  if (page::gRecordingInPlay) page::gRecordingInPlay->Flush();
}

// The frame the page shows now (counted from 0, as `&t=...f` names it), or -1 before the first.
extern "C" EMSCRIPTEN_KEEPALIVE double yokero_current_frame() {
  return static_cast<double>(kit::CurrentFrame());
}

// The page's controls: what they show, as Module.watchView (site/watch.js reads it each animation frame).
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_watch_view() {
  const kit::WatchView watch = kit::CurrentWatch();
  const kit::RewindView rewind = kit::CurrentRewind();
  page::HandPageWatchView(watch.watching ? 1 : 0, static_cast<double>(watch.frame),
                          static_cast<double>(watch.length), watch.speedPercent, watch.paused ? 1 : 0,
                          watch.seeking ? 1 : 0, static_cast<double>(watch.target), rewind.available ? 1 : 0,
                          rewind.off ? 1 : 0, rewind.whyOff);
}

// What the watching controls ask for, acted on at the game's next message pump, so that the page may ask
// while the game waits: a seek to `frame` (the timeline, 5 s back and on), a speed in percent, a frame
// step while paused, and the end of a long seek where it has got to.
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_seek(double frame) {
  kit::RequestSeek(static_cast<int64_t>(frame));
}
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_speed(int percent) { kit::RequestSpeed(percent); }
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_frame_step() { kit::RequestFrameStep(); }
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_cancel_seek() { kit::CancelSeek(); }

// The page's rewind button: one step back, at the game's next message pump.
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_rewind() { kit::RequestRewind(); }

// What the button shows: 1 while a rewind can be had (a game played live, or taken over), 0 while not
// (a recording watched, no game), -1 when rewind is off in this run.
extern "C" EMSCRIPTEN_KEEPALIVE int yokero_rewind_state() {
  const kit::RewindView view = kit::CurrentRewind();
  return view.off ? -1 : view.available ? 1 : 0;
}
