// The program over the kit, and a read-only window on it for traces.
#pragma once

#include "shell/game_state.h"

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

// The whole game: -1 when the kit cannot start, 0 once the window has been closed. Escape ends it with
// code 1 through ExitProgram, which unwinds to KitRun.
int RunGame();
// null: none. The observer only reads.
void SetGameObserver(GameObserver* observer);
