/*
 * Keeps the one observer pointer; it is not owned or deleted here.
 */
#include "game/shell/game_observer.h"

namespace {

GameObserver* observer = nullptr;

}  // namespace

void SetGameObserver(GameObserver* o) { observer = o; }

GameObserver* CurrentObserver() { return observer; }
