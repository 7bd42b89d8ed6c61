#include "kit/kit.h"
#include "shell/game.h"

namespace {

GameObserver* observer = nullptr;

}  // namespace

void SetGameObserver(GameObserver* o) { observer = o; }

GameObserver* CurrentObserver() { return observer; }

bool FrameProtocol(Game& game, Screen screen) {
  if (observer != nullptr) observer->OnFrameProtocol(screen, game.state);
  // Stops at the first call that fails; once the window is closed every call fails at once.
  const bool passed = PresentFrame() == 0 && PumpMessages() == 0 && ClearFrame() == 0 &&
                      ReadKeyboard(game.keys.data()) == 0;
  if (observer != nullptr) observer->OnFrameProtocolDone(passed, game.keys);
  return passed;
}

void QuitGame() {
  KitEnd();
  ExitProgram(1);
}

void QuitOnEscape(const KeySnapshot& keys) {
  if (KeyDown(keys, kKeyEscape)) QuitGame();
}
