// The edge of the kit that differs between the real window and the headless run. The shared core
// (pictures, text, the back buffer, the mixer) is the same code for both; a backend only says where the
// frame goes, where keys and time come from, and how the window lives.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/assets/language.h"
#include "kit/kit.h"

struct SDL_Surface;

namespace kit {

// The frame every backend shows is the back buffer, kFrameWidth x kFrameHeight (kit.h), in the backend's
// FrameOrder.

class Mixer;

// How a frame's pixels lie in memory.
enum class PixelOrder {
  kArgbWords,  // 0xAARRGGBB words: the window's texture and yokero-sim's files
  kRgbaBytes,  // R, G, B, A bytes: the page's canvas
};

class Backend {
 public:
  virtual ~Backend() = default;

  // KitInit: open the window (or the headless stage) and start feeding `mixer`. -1 when it cannot start;
  // the backend then has written one clear line to stderr.
  virtual int Open(Mixer& mixer) = 0;
  // KitEnd: stop the sound feed and close the window.
  virtual void Close() = 0;

  // Called before each Present: whether the frame holds the Title screen's instruction line, so that the
  // window and the page can show their own hint next to it, over the frame.
  virtual void NoteTitleLine(bool /*shown*/) {}
  // Shows the back buffer and paces to 60 frames a second. -1 once the window is closed.
  virtual int Present(SDL_Surface* frame) = 0;
  // Handles window events; blocks while the window is inactive. -1 once the window is closed.
  virtual int Pump() = 0;
  // Fills the key snapshot by DirectInput scan code. -1 once the window is closed.
  virtual int ReadKeys(unsigned char keys[256]) = 0;
  // Called before every draw, play and keyboard read: brings the backend up to date (the sound, the
  // window's events) and holds the caller while the window is inactive.
  virtual void Update() {}

  virtual void Sleep(int milliseconds) = 0;
  virtual int64_t CalendarSeconds() = 0;

  // A waiting play: returns when the mixer's `voice` has ended or the window has been closed, handling
  // window events meanwhile (and pausing the sound while the window is inactive).
  virtual void WaitForVoice(Mixer& mixer, int64_t voice) = 0;

  // False when nothing will ever look at the pixels (a headless run that writes no frames): the kit then
  // skips drawing, which changes no result.
  virtual bool WantsPixels() const { return true; }
  // The order of the back buffer's and the pictures' pixels: the one this backend's screen takes, so that
  // showing a frame copies it and converts nothing.
  virtual PixelOrder FrameOrder() const { return PixelOrder::kArgbWords; }

  // Whether the game can start again from its first line (a seek back): not a game played live, which
  // has no script to play again.
  virtual bool CanRestart() const { return false; }
  // The game starts again in the same window, with the same sound device: the clock is made again from
  // the script, which plays from its start, and starts feeding `mixer` (just restarted) at time 0.
  virtual void Restart(Mixer& /*mixer*/) {}
  // From the present of frame `frame` on, the game is played quietly (`quiet`) to reach a later frame:
  // nothing is shown, paced, pumped or waited for in real time, and the clock moves as the script says.
  // Called again with false at the frame that shows.
  virtual void SetQuiet(bool /*quiet*/, int64_t /*frame*/) {}

  // A watched recording (kit/watch.h): whether one is watched now (not taken over, not live), its length
  // in frames, and whether the watching is held by the pause.
  virtual bool Watched() const { return false; }
  virtual int64_t WatchLength() const { return 0; }
  virtual bool WatchPaused() const { return false; }
  // A seek back was asked for in a run that cannot cut back what it writes (kit/rewind.h): the viewer is
  // told so.
  virtual void SeekBackRefused() {}

  // Whether the sound file `path` is still on its way to the game (the page fetches its music while the
  // game runs). Such a file loads as a clip that only loops, silent until SoundFileArrived.
  virtual bool SoundFileComing(const char* /*path*/) const { return false; }
};

// Tells the kit that a file SoundFileComing named is there now: every clip loaded from it takes its
// sound, each playing voice from where it is in time.
void SoundFileArrived(const char* path);

// The language the labels are drawn in now (UseLabelStyle): what a backend draws over the frame in words
// speaks it too.
Language LabelLanguage();

// The watch's requests (kit/watch.h), which a backend acts on at its message pump, between two frames: a
// cancel stops a seek where it is, and a seek asked for is made (one back starts the game again, and
// this call does not return). Nothing while no recording is watched: the requests are dropped.
void ActOnWatchRequests();
// Whether a seek, a cancel or a frame step waits to be acted on: a held game lets it through.
bool WatchRequestWaiting();
// A frame step asked for: the next frame shown uses it up.
bool FrameStepWaiting();
void FrameStepDone();
// The speed of the watching now, in percent (100 when no recording is watched), and the next of the six
// speeds slower (`step` -1) or faster (1); the same at either end.
int WatchSpeed();
int NextSpeed(int percent, int step);
// A seek `frames` on (back when negative) from where the seek asked for, the seek under way or the frame
// shown goes.
void RequestSeekBy(int64_t frames);
// Whether frame `frame` is played quietly for the speed: above 100 %, only every (speed / 100)th frame
// is shown, and the frame a seek went to (`sought`).
bool SkippedForSpeed(int64_t frame, int64_t sought);
// The requests and the speed go back to none and 100 %, as the game ends.
void ResetWatch();
// The backend open now; null when none.
Backend* OpenBackend();

// Selects the backend the next KitInit opens. Without a call, KitInit opens the default one.
void UseBackend(std::unique_ptr<Backend> backend);
// The backend of this build's program: the real window on the desktop, the page in a browser.
std::unique_ptr<Backend> MakeDefaultBackend();

}  // namespace kit
