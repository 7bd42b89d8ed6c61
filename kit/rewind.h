// Rewind while playing: a step back of a second, to where the game was then, and play goes on live from
// there. A game is a pure function of its lines, so a rewind is a take-over of the player's own game at an
// earlier frame: the lines played so far are kept (compact, as a script keeps them), cut back to that
// frame, and the game starts again from them, played quietly to the frame, where the player takes over.
// What was played after it is gone: the recording and the trace are cut back to the same frame, so that
// they hold the game the player kept. The window's Backspace and the page's button ask for it through here.
#pragma once

#include <cstdint>
#include <functional>

namespace kit {

// What the rewind control shows: `available` while a game is played live (or taken over); `off` when
// this run cannot rewind at all, with the reason (the recording cannot be cut back).
struct RewindView {
  bool available = false;
  bool off = false;
  const char* whyOff = nullptr;
};
RewindView CurrentRewind();
// One step back (kRewindStepFrames, to frame 0 at most), acted on at the backend's next message pump.
void RequestRewind();

// A step back: a second of frames.
constexpr int64_t kRewindStepFrames = 60;

// For the programs, before KitRun. `cut` is called as a rewind goes back from frame `from` to frame `to`,
// before the game starts again: whatever keeps the game's lines or its trace cuts them back to `to`.
using RewindCut = std::function<void(int64_t from, int64_t to)>;
void OnRewindCut(RewindCut cut);
// This run cannot rewind (an output that cannot be cut back, such as a pipe): `why` names what, as in
// "the recording cannot be cut back". Said once on stderr when a rewind is asked for.
void TurnRewindOff(const char* why);

// For the backend that plays the game live. Whether it can rewind now (a game played live, or taken over).
void NoteRewindable(bool rewindable);
// Whether a rewind was asked for since the last call; the request is used up.
bool TakeRewindRequest();
// Cuts what the program keeps back to frame `to` (OnRewindCut's hook).
void CutForRewind(int64_t from, int64_t to);
// The game has ended: no rewind is available or waiting.
void ResetRewind();

}  // namespace kit
