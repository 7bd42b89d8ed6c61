// The controls of a watched recording: what they show (the frame, the length, the speed, the pause, a
// seek under way) and what they ask for. The desktop window's keys and timeline and the page's buttons
// all go through here. A request is acted on by the backend at its next message pump, so that any caller
// may ask at any moment (the page's JavaScript too) and the game is never changed in the middle of a
// frame: the game's ticks and lines are the same at every speed and after every seek.
#pragma once

#include <cstdint>

namespace kit {

// What the controls of a watched recording show and act on (the window's keys and timeline, the page's).
struct WatchView {
  bool watching = false;   // a recording is watched now (not taken over, not live)
  int64_t frame = -1;      // the frame shown (CurrentFrame)
  int64_t length = 0;      // the recording's length in frames, as far as it is known
  int speedPercent = 100;  // 25, 50, 100, 200, 400 or 800
  bool paused = false;     // held by P (a frame step plays one frame on)
  bool seeking = false;    // a seek is playing quietly towards `target`
  int64_t target = 0;
};
WatchView CurrentWatch();

// Acted on by the backend at its next message pump (so any caller, the page's JavaScript too, may ask):
// A seek is clamped to the recording's frames, 0 to length - 1; back restarts, forward goes on quietly. A
// seek to the last frame pauses there (the recording ends right after it). In the window (SdlBackend),
// a seek back cuts what the program writes back as a rewind does (kit/rewind.h), and is refused where that
// cannot be (an output to a pipe).
void RequestSeek(int64_t frame);
void RequestSpeed(int percent);  // one of the six speeds
void RequestFrameStep();         // while paused: one frame on, then paused again
void CancelSeek();               // a long seek stops where it has got to, and shows that frame

}  // namespace kit
