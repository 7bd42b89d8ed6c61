// yokero in a browser: the same game as the desktop's. When it ends the page hears of it, with the
// game's exit code, and says so.
#include <emscripten.h>

#include "kit/kit.h"
#include "shell/run_game.h"

int main() {
  const int code = KitRun(&RunGame);
  EM_ASM(
      {
        if (Module['onGameEnded']) Module['onGameEnded']($0);
      },
      code);
  return code;
}
