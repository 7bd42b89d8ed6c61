#include "game/shell/frame.h"

#include "kit/kit.h"

bool FrameProtocol(Game& game, Screen screen) {
  GameObserver* observer = CurrentObserver();
  if (observer != nullptr) observer->OnFrameProtocol(screen, game.state);
  // Stops at the first call that fails; once the window is closed every call fails at once.
  const bool passed =
      PresentFrame() == 0 && PumpMessages() == 0 && ClearFrame() == 0 && ReadKeyboard(game.keys.data()) == 0;
  if (observer != nullptr) observer->OnFrameProtocolDone(passed, game.keys);
  return passed;
}

void QuitOnEscape(const KeySnapshot& keys) {
  if (!KeyDown(keys, kKeyEscape)) return;
  KitEnd();
  ExitProgram(1);
}
