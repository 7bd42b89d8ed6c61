// Runs the whole game on the kit's headless stage and records what it did: each evaluation of the Frame
// protocol with the screen and the state it began with, and each observed kit call after it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/game_observer.h"
#include "game/shell/run_game.h"
#include "kit/call_log.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"

struct FrameRecord {
  int game;  // 1 for the first pass of the Screen cycle, 2 for the next, ...
  Screen screen;
  GameState state;
  int64_t time;  // virtual time as the evaluation began, in 1/44100 s
};

struct CallRecord {
  int frame;  // index of the Frame protocol evaluation the call followed (-1: before the first)
  kit::KitCall call;
};

struct RunRecord {
  int exitCode = 0;
  std::vector<FrameRecord> frames;
  std::vector<CallRecord> calls;
  PictureTable pictures{};
  SoundTable sounds;

  // Index of the frame that began tick `tick` (1-based) of game `game` (1-based) on `screen`.
  std::optional<int> FrameOf(Screen screen, int tick, int game = 1) const;
  // The calls made in the tick begun by frame `frame` with op `op`.
  std::vector<kit::KitCall> CallsIn(int frame, const std::string& op) const;
  // Number of frames begun on `screen` in game `game`.
  int TickCount(Screen screen, int game = 1) const;
};

// Builds the key script: one entry per keyboard read.
class Script {
 public:
  Script& Hold(int64_t frames, std::initializer_list<int> keys);
  Script& Hold(int64_t frames, const std::vector<int>& keys);
  Script& Close();
  std::vector<kit::ScriptLine> steps;
};

// The first two reads: the Screen cycle's test and a title tick with Space.
Script StartGame();

RunRecord RunHeadless(int64_t epoch, const Script& script, bool openFails = false);
