// A read-only window on the running game, for traces.
#pragma once

#include "game/state/game_state.h"

enum class Screen { Cycle, Title, Play, GameOver, Ending };

class GameObserver {
 public:
  virtual ~GameObserver() = default;
  // Called as each evaluation of the Frame protocol begins, before PresentFrame.
  virtual void OnFrameProtocol(Screen screen, const GameState& state) = 0;
  // Called as that evaluation ends: whether all four calls succeeded, and the keys it read if so.
  virtual void OnFrameProtocolDone(bool /*passed*/, const KeySnapshot& /*keys*/) {}
  // Called once after start-up has filled the tables (before the Screen cycle).
  virtual void OnTablesLoaded(const PictureTable& pictures, const SoundTable& sounds) = 0;
};

// null: none. The observer only reads.
void SetGameObserver(GameObserver* observer);
// The observer set for traces, or null.
GameObserver* CurrentObserver();
