// How the page's program opens the page: the second the dice count from, and where each line of the game
// goes as it happens, so that the page can keep the game as a script. Without UsePage, KitInit opens the
// page with the second it opens in and keeps no lines.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/clock/script_line.h"

namespace kit {

struct PageOptions {
  int64_t epoch = -1;  // the calendar second at the game's time 0; -1: the second the page opens
  // The key snapshot of every read (one frame each), every inactive spell and the close.
  std::function<void(const ScriptLine&)> onLine;
};

// The next KitInit opens the page with these options.
void UsePage(PageOptions options);

}  // namespace kit
