// The real window on the desktop, over what every SDL backend shares (kit/sdl/sdl_backend.h): one copy
// at a time, a display to open it on, the window and its scaling (kit/window/window_screen.h), F11 and
// Alt+Enter, Alt+F4, F12's picture of the frame, the pause shown over the frame, the window's settings
// (with the volume and the keys the player bound), the timer that paces a display that does not refresh
// at 60 Hz, and the thread that decodes ahead for the sound device. Over the frame, never in it, the
// window says what happened (kit/window/notices.h, kit/window/overlay.h): the sound switched, a picture
// saved, the pause, a recording watched or taken over; F1 holds the game as P does and lists the keys, and
// the Title screen gets a line that says so. While a recording is watched, a timeline along the bottom
// (kit/window/timeline.h) shows for a moment when the mouse moves or a watching key is pressed, and all
// through a long seek; a click or a drag on it seeks there.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/input/action_keys.h"
#include "kit/input/actions.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/settings/settings_keeper.h"
#include "kit/sound/mixer.h"
#include "kit/warn.h"
#include "kit/watch.h"
#include "kit/window/decoder_thread.h"
#include "kit/window/hang_up.h"
#include "kit/window/notices.h"
#include "kit/window/overlay_lines.h"
#include "kit/window/pacer.h"
#include "kit/window/quiet_alsa.h"
#include "kit/window/screenshot.h"
#include "kit/window/single_instance.h"
#include "kit/window/timeline.h"
#include "kit/window/window.h"
#include "kit/window/window_screen.h"
#include "kit/window/x11_window.h"

namespace kit {
namespace {

// Audio device buffer: small enough for a prompt start, large enough that the device paces true.
constexpr int kAudioFrames = 1024;
// How long the timeline stays after the mouse moved or a watching key was pressed, in real ms.
constexpr int64_t kTimelineMs = 2000;

static_assert(OwnerOf(WindowCommand::kFullscreen) == KeyOwner::kDesktopWindow &&
                  OwnerOf(WindowCommand::kPicture) == KeyOwner::kDesktopWindow &&
                  OwnerOf(WindowCommand::kClose) == KeyOwner::kDesktopWindow &&
                  OwnerOf(WindowCommand::kHelp) == KeyOwner::kDesktopWindow,
              "the window handles the keys of fullscreen, the picture, the close and the help");

// Real milliseconds, for the notices: they go after their time however the game is held.
int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// After the last '/': a saved picture's file name.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// What a player is told when no window can open: the plain words, then why in brackets.
std::string NoDesktop(const std::string& why) {
  return "Yokero needs a graphical desktop: no display could be opened. (" + why + ")";
}

// A window needs a display. Without one SDL would fall back to an invisible off-screen window, so the
// game checks first, and names the cause in one line.
bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    WarnOnce("open", NoDesktop("neither DISPLAY nor WAYLAND_DISPLAY is set"));
    return false;
  }
  // Without Wayland, probing for it only adds its own complaint to stderr; a choice made through
  // SDL_VIDEODRIVER still wins over this hint.
  if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

class WindowBackend final : public SdlBackend {
 public:
  explicit WindowBackend(WindowOptions options)
      : SdlBackend(options.epoch, std::move(options.watch), std::move(options.onLine), options.takeOver),
        mute_(options.mute),
        fullscreen_(options.fullscreen),
        scale_(options.scale),
        pacing_(options.pacing),
        onDisplayLost_(std::move(options.onDisplayLost)),
        settings_(std::move(options.settings)),
        pacer_(SystemPacerClock()) {
    saver_.OnWritten([this](const std::string& path) {
      std::lock_guard<std::mutex> lock(writtenMutex_);
      written_ = path;
    });
  }
  ~WindowBackend() override { Close(); }

 private:
  bool BeforeSdl() override;
  // SDL takes SIGTERM and SIGINT as it starts; they note a close from the program's first instruction
  // on, and again once SDL has given them back, while the files are written.
  bool InitSdl() override {
    if (StartWithClosingSignals([] { return SDL_Init(SDL_INIT_VIDEO) == 0; })) return true;
    WarnOnce("open", NoDesktop("cannot open " + WhatOpens() + ": " + SDL_GetError()));
    return false;
  }
  void AfterSdl() override { TakeClosingSignals(); }
  std::string WhatOpens() const override;
  bool OpenPlatform(Mixer& mixer) override;
  void ClosePlatform() override;
  bool Show(SDL_Surface* frame) override;
  void PaceFrame() override;
  void RestartPacing() override;
  void Delay(int milliseconds) override { SDL_Delay(static_cast<Uint32>(milliseconds)); }
  void WaitForEvent(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }
  void OnEvent(const SDL_Event& event) override;
  void ShowPaused(bool paused) override;
  void AfterPump() override;
  void NoteTitleLine(bool shown) override { titleLine_ = shown; }
  // F12 names a frame by its number from the game's start, however many were played quietly.
  void ShowQuiet(bool quiet, int64_t frame) override {
    if (!quiet) shownCount_ = frame;
    if (!quiet) seekShown_ = false;
  }
  void ShowSeeking() override;
  void ShowFrameAgain() override;
  void ShowWatchKey() override { timelineUntil_ = RealMs() + kTimelineMs; }
  void ShowRestarted() override;
  void SeekBackRefused() override {
    notices_.Say(std::string(OverlayText("seek_back_off", LabelLanguage())), RealMs());
  }
  void OnMouse(const SDL_Event& event);
  void ShowMuted(bool muted) override;
  void ShowRewindOff() override {
    notices_.Say(std::string(OverlayText("rewind_off", LabelLanguage())), RealMs());
  }
  void OnKeyDown(const SDL_KeyboardEvent& key);
  void SwitchHelp();
  // The words over the frame now, given to the screen for what it draws next.
  void ComposeOverlay(bool paused);
  HelpPanel MakeHelp() const;
  void SaveFrame();
  bool TimerPaces(PacingOrder order) const { return !screen_.Vsync() && pacing_ == order; }

  bool mute_;
  std::optional<bool> fullscreen_;  // what the command line asks for this run; otherwise the settings say
  int scale_;
  PacingOrder pacing_;
  std::function<void()> onDisplayLost_;
  SettingsKeeper settings_;
  WindowScreen screen_;
  Pacer pacer_;
  DecoderThread decoder_;  // decodes long clips ahead, so that the device's thread only mixes
  // The frame last shown, as the game drew it, and how many were shown (F12 names it by its number, as
  // yokero-sim numbers the frames it writes).
  std::vector<uint32_t> shown_;
  int64_t shownCount_ = 0;
  Mixer* mixer_ = nullptr;
  Notices notices_;
  bool titleLine_ = false;     // the frame holds the Title screen's instruction line
  bool help_ = false;          // F1 paused the game: the help panel shows while the pause lasts
  bool watched_ = false;       // a recording was being watched at the last frame
  int64_t timelineUntil_ = 0;  // real ms: the timeline shows until then
  bool dragging_ = false;      // the pointer holds the timeline's bar
  bool seekShown_ = false;     // a long seek shows its progress
  bool saveWaiting_ = false;   // F12 came before any frame showed
  std::mutex writtenMutex_;
  std::optional<std::string> written_;  // a picture the saver wrote (empty: could not), not yet said
  FrameSaver saver_;                    // writes F12's frames off the game's thread
};

// One copy at a time, then a display to open the window on.
bool WindowBackend::BeforeSdl() {
  std::string why;
  if (!HoldGameLock(why)) {
    WarnOnce("open", "cannot start: " + why);
    return false;
  }
  // The X window class names the program for the desktop (its launcher matches StartupWMClass=yokero);
  // SDL takes it from this variable and otherwise from the binary's name. A value set by the user wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "yokero", 0);
  return DisplayPresent();
}

std::string WindowBackend::WhatOpens() const {
  const char* x11 = std::getenv("DISPLAY");
  return std::string("the window on display ") + (x11 ? x11 : "(none)");
}

bool WindowBackend::OpenPlatform(Mixer& mixer) {
  EndAtOnceWhenTheDisplayGoes(onDisplayLost_);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    WarnOnce("open", NoDesktop(std::string("SDL's video driver ") + (driver ? driver : "(none)") +
                               " shows no window"));
    return false;
  }
  settings_.SayProblems();
  const PlayerSettings& kept = settings_.Settings();
  if (!screen_.Open(scale_, kept, fullscreen_.value_or(kept.fullscreen))) return false;
  mixer.SetVolume(kept.volume);
  mixer.SetMuted(mute_);
  mixer_ = &mixer;
  notices_ = Notices{};
  help_ = false;
  watched_ = Watching();
  if (watched_) notices_.Mark(std::string(OverlayText("watching", LabelLanguage())));
  Events().Bind(kept.keys);
  shown_.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  shownCount_ = 0;
  pacer_.Restart();
  QuietAlsa();
  if (Sound().OpenDevice(kAudioFrames)) Sound().DecodesOnItsOwnThread(decoder_.Start(mixer));
  return true;
}

void WindowBackend::ClosePlatform() {
  // A size the player set just before leaving is still theirs.
  if (screen_.TakeResize(true)) settings_.KeepSize(screen_.WindowedWidth(), screen_.WindowedHeight());
  decoder_.Stop();
  saver_.Stop();
  screen_.Close();
}

// With the timer pacing, the frame is shown as soon as it is drawn and the wait for the next deadline
// comes at the start of the next message pump, before the keys are read: a tick's picture then reaches
// the screen right after its own work, not a period later. The deadlines stay those of the same count.
bool WindowBackend::Show(SDL_Surface* frame) {
  ComposeOverlay(false);
  if (!screen_.Draw(frame)) return false;
  for (int y = 0; y < kFrameHeight; ++y) {
    std::memcpy(shown_.data() + static_cast<ptrdiff_t>(y) * kFrameWidth,
                static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch,
                sizeof(uint32_t) * kFrameWidth);
  }
  ++shownCount_;
  if (saveWaiting_) SaveFrame();
  if (TimerPaces(PacingOrder::kWaitBeforePresent)) pacer_.WaitForFrame();
  screen_.Present();
  return true;
}

void WindowBackend::PaceFrame() {
  if (TimerPaces(PacingOrder::kWaitInPump)) pacer_.WaitForFrame();
}

// The count of frames starts again from now. With the wait before the key read, this is the moment a
// wait would have ended, so the next frame is due a whole period later; with the wait before the
// present, the next present goes out at once.
void WindowBackend::RestartPacing() {
  pacer_.Restart();
  if (TimerPaces(PacingOrder::kWaitInPump)) pacer_.WaitForFrame();
}

void WindowBackend::OnEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) screen_.Handle(event.window);
  if (event.type == SDL_KEYDOWN) OnKeyDown(event.key);
  OnMouse(event);
}

// The mouse shows the timeline while a recording is watched; the left button on it seeks there, and
// holding it, dragging seeks along.
void WindowBackend::OnMouse(const SDL_Event& event) {
  int x = 0;
  int y = 0;
  if (event.type == SDL_MOUSEMOTION) {
    x = event.motion.x;
    y = event.motion.y;
    if (!(event.motion.state & SDL_BUTTON_LMASK)) dragging_ = false;
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    if (event.button.button != SDL_BUTTON_LEFT) return;
    x = event.button.x;
    y = event.button.y;
    if (event.type == SDL_MOUSEBUTTONUP) dragging_ = false;
  } else {
    return;
  }
  if (!Watching()) {
    dragging_ = false;
    return;
  }
  timelineUntil_ = RealMs() + kTimelineMs;
  const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
  if (!pressed && !(event.type == SDL_MOUSEMOTION && dragging_)) return;
  const std::optional<std::pair<int, int>> point = screen_.FramePoint(x, y);
  if (!point) return;
  const std::optional<int64_t> frame =
      TimelineFrameAt(point->first, point->second, CurrentWatch().length, dragging_);
  if (!frame) return;
  dragging_ = true;
  RequestSeek(*frame);
}

// Every so often during a long seek: the last frame shown, with the timeline's progress over it.
void WindowBackend::ShowSeeking() {
  seekShown_ = true;
  ComposeOverlay(false);
  screen_.ShowAgain(false);
}

// Below 100 %: the frame once more, paced as a frame is.
void WindowBackend::ShowFrameAgain() {
  ComposeOverlay(false);
  if (TimerPaces(PacingOrder::kWaitBeforePresent)) pacer_.WaitForFrame();
  screen_.ShowAgain(false);
}

// A seek back starts the game again watched, whatever was taken over: the corner says so again.
void WindowBackend::ShowRestarted() {
  watched_ = Watching();
  if (watched_) notices_.Mark(std::string(OverlayText("watching", LabelLanguage())));
}

void WindowBackend::OnKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  // Alt+F4 closes the window like the close box; a window manager would do it, but there may be none.
  if (IsWindowKey(WindowCommand::kClose, scancode, key.keysym.mod)) Events().MarkClosed();
  // F11 and Alt+Enter switch between the window and the whole screen. The stage goes on as it was: the
  // pacer starts its count afresh rather than catch up the time the switch took.
  if (key.repeat == 0 && IsWindowKey(WindowCommand::kFullscreen, scancode, key.keysym.mod)) {
    screen_.ToggleFullscreen();
    settings_.KeepFullscreen(screen_.Fullscreen());
    RestartPacing();
  }
  if (key.repeat == 0 && IsWindowKey(WindowCommand::kPicture, scancode, key.keysym.mod)) SaveFrame();
  if (key.repeat == 0 && IsWindowKey(WindowCommand::kHelp, scancode, key.keysym.mod)) SwitchHelp();
}

// M, which the backend under the window handles: the notice says what it did.
void WindowBackend::ShowMuted(bool muted) {
  const Language language = LabelLanguage();
  const int volume = settings_.Settings().volume;
  notices_.Say(muted           ? std::string(OverlayText("sound_off", language))
               : volume == 100 ? std::string(OverlayText("sound_on", language))
                               : OverlayText("sound_on_volume", language, std::to_string(volume)),
               RealMs());
}

// F1 pauses as P does, with the list of keys over the frame; F1 again (or P) plays on. Pressed while P
// holds the game, it shows the list and the pause goes on.
void WindowBackend::SwitchHelp() {
  const bool playOn = Events().Paused() && help_;
  Events().SetPaused(!playOn);
  help_ = !playOn;
}

void WindowBackend::ShowPaused(bool paused) {
  ComposeOverlay(paused);
  screen_.ShowAgain(paused);
}

void WindowBackend::ComposeOverlay(bool paused) {
  const Language language = LabelLanguage();
  const int64_t now = RealMs();
  {
    std::lock_guard<std::mutex> lock(writtenMutex_);
    if (written_) {
      notices_.Say(written_->empty() ? std::string(OverlayText("picture_failed", language))
                                     : OverlayText("picture_saved", language, FileName(*written_)),
                   now);
    }
    written_.reset();
  }
  // A game taken over says so for a moment.
  if (watched_ && !Watching()) notices_.MarkFor(std::string(OverlayText("playing", language)), now);
  watched_ = Watching();
  // The pause ended (P, Escape): the help goes with it.
  help_ = help_ && Events().Paused();
  const Notices::Shown shown = notices_.At(now);
  OverlayContent content;
  content.notice = shown.notice;
  content.mark = shown.mark;
  if (paused && help_) {
    content.help = MakeHelp();
  } else if (paused) {
    content.paused = OverlayText("paused", language);
  }
  if (titleLine_ && !paused) content.titleHint = OverlayText("title_hint", language);
  const WatchView watch = CurrentWatch();
  if (!watch.watching) dragging_ = false;
  if (watch.watching && (now < timelineUntil_ || dragging_ || (watch.seeking && seekShown_))) {
    const bool seeking = watch.seeking && seekShown_;
    content.timeline = MakeTimeline(watch.frame, watch.length, watch.speedPercent,
                                    seeking ? std::optional<int64_t>(watch.target) : std::nullopt);
    if (seeking) content.notice = OverlayText("seeking", language);
  }
  screen_.SetOverlay(std::move(content));
}

// Every action with its keys and pad buttons as bound now, then the window's own keys.
HelpPanel WindowBackend::MakeHelp() const {
  const Language language = LabelLanguage();
  HelpPanel help;
  help.title = OverlayText("help_title", language);
  help.end = OverlayText("help_end", language);
  for (const ActionKeys& action : ActionKeysAsBound(settings_.Settings().keys)) {
    std::string pad = action.pad;
    if (!pad.empty()) pad = std::string(OverlayText("pad", language)) + " " + pad;
    help.rows.push_back(
        {std::string(OverlayText("action." + std::string(action.action), language)), action.keys, pad});
  }
  help.rows.emplace_back();
  for (const CommandKeys& command : WindowKeysAsNamed(true, settings_.Settings().keys)) {
    help.rows.push_back(
        {std::string(OverlayText("window." + std::string(command.command), language)), command.keys, ""});
  }
  return help;
}

// F12: the frame on the screen, as the game drew it (no pause shown over it, whatever the window's
// size), into the user's pictures folder, with one line naming the file. The saver writes it on its own
// thread: the game goes on at once.
// Pressed before any frame has shown (during the seek of --start, whose events a long seek looks at),
// F12 saves the first frame that shows.
void WindowBackend::SaveFrame() {
  saveWaiting_ = shownCount_ == 0;
  if (saveWaiting_) return;
  saver_.Take({shownCount_ - 1, static_cast<int64_t>(std::time(nullptr)), kFrameWidth, kFrameHeight, shown_});
}

void WindowBackend::AfterPump() {
  if (screen_.TakeResize(false)) settings_.KeepSize(screen_.WindowedWidth(), screen_.WindowedHeight());
}

}  // namespace

std::unique_ptr<Backend> MakeDefaultBackend() { return std::make_unique<WindowBackend>(WindowOptions{}); }

void UseWindow(WindowOptions options) { UseBackend(std::make_unique<WindowBackend>(std::move(options))); }

}  // namespace kit
