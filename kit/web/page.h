// How the page's program opens the page: the second the dice count from, a recording to watch, where
// each line of the game goes as it happens (so that the page can keep the game as a script), and the
// sound files the page fetches while the game runs. Without UsePage, KitInit opens the page with the
// second it opens in, a player, no lines kept and every file there from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/clock/script_line.h"

namespace kit {

struct PageOptions {
  int64_t epoch = -1;  // the calendar second at the game's time 0; -1: the second the page opens
  // A recording's lines to watch, at real speed, instead of a player's keys.
  std::optional<Script> watch;
  // The key snapshot of every read (one frame each), every inactive spell and the close; not while
  // watching, unless the player may take over.
  std::function<void(const ScriptLine&)> onLine;
  // The player may take over the watched recording with a game key; its lines then go to onLine as they
  // play, and the player's after them.
  bool takeOver = false;
  // Sound files, as the game names them, that the page brings after the first frame (its music): each
  // loads as a clip that only loops, silent until the page says the file has come.
  std::vector<std::string> soundsComing;
};

// The next KitInit opens the page with these options.
void UsePage(PageOptions options);

}  // namespace kit
