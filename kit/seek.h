// Reaching any frame of a recording by playing its lines again: a game is a pure function of its script
// and the asset files, so frame N is reached by playing the lines to N quietly (nothing drawn, shown,
// paced or pumped; the sound's clock still moves, since whether a clip still plays decides what the game
// does), then going on. Forward goes on from where the game is; back starts the game again from its
// first line, in the same window and with the same sound device, its pictures and sounds kept loaded.
//
// A frame is an evaluation of the Frame protocol, counted from 0 as the trace and yokero-sim count them:
// frame N is the Nth present.
#pragma once

#include <cstdint>

namespace kit {

// Before KitRun: the run plays quietly to `frame` and shows it and what follows. While the game runs
// (called by a backend in one of its calls): a frame after the one shown goes on quietly to it; the one
// shown or an earlier one starts the game again, and this call does not return. False when the game
// cannot start again (a game played live), which then goes on as it was.
bool SeekToFrame(int64_t frame);
// The frame the game is at: the last one presented, or -1 before the first.
int64_t CurrentFrame();
// Whether the game is playing quietly towards a frame.
bool SeekingQuietly();
// The frame the last seek went to, or goes to while SeekingQuietly (0 before any).
int64_t SoughtFrame();

}  // namespace kit
