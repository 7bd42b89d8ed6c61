// yokero in a browser: the same game as the desktop's. When it ends the page hears of it, with the
// game's exit code, and says so.
#include <emscripten.h>

#include "kit/kit.h"
#include "shell/run_game.h"

// clang-format off
EM_JS(void, TellPageEnded, (int code), {
  if (Module['onGameEnded']) Module['onGameEnded'](code);
});
// clang-format on

int main() {
  const int code = KitRun(&RunGame);
  TellPageEnded(code);
  return code;
}
