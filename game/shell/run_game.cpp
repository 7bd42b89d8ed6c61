#include "game/shell/run_game.h"

#include "game/player/walk.h"
#include "game/shell/asset_tables.h"
#include "game/shell/frame.h"
#include "game/shell/game_over.h"
#include "game/shell/play_tick.h"
#include "game/stage/missile.h"
#include "game/stage/wanderer.h"
#include "game/state/field.h"
#include "kit/kit.h"

namespace {

constexpr int kStartPauseMs = 500;
constexpr int kInstructionX = 20;
constexpr int kInstructionY = 240;
constexpr const char* kInstruction = "左があなたで右が敵です。敵を避けましょう。スペースキーでスタート";

// The Title screen, until Space. Both figures stand at their start-up places whenever it shows.
void TitleLoop(Game& game) {
  const GameState& s = game.state;
  while (FrameProtocol(game, Screen::Title)) {
    DrawPicture(s.playerX - kFigureHalf, s.playerY - kFigureHalf, game.pictures[kTitleFigureSlot], 1);
    DrawWanderer(s, game.pictures);
    DrawLabel(kInstructionX, kInstructionY, kInstruction, kBlack, 0);
    QuitOnEscape(game.keys);  // Escape wins over Space
    if (KeyDown(game.keys, kKeySpace)) {
      // Nothing is presented during the pause: this title frame shows at the Play loop's first test.
      Sleep(kStartPauseMs);
      return;
    }
  }
}

// Each loop ends by its own event or by a failing Frame protocol call and falls into the next, so once
// the window is closed the cascade reaches the end from whichever screen was showing.
void ScreenCycle(Game& game) {
  while (FrameProtocol(game, Screen::Cycle)) {
    TitleLoop(game);
    if (const auto defeat = PlayLoop(game)) RunDefeat(game, *defeat);
    GameOverLoop(game);
  }
}

}  // namespace

GameState StartUpState() {
  GameState s;
  ApplyGameOverReset(s);
  s.missileY = kMissileFirstGameY;
  s.missileFrame = kMissileFirstFrame;
  return s;
}

int RunGame() {
  ChangeWindowMode(1);
  if (KitInit() < 0) return -1;
  // The one instance of the game's memory, from start-up to the end of the program.
  Game game;
  LoadPictureTable(game.pictures);
  SetBackgroundColour(255, 255, 255);
  LoadSoundTable(game.sounds);
  game.state = StartUpState();
  SelectDrawTarget(kBackBuffer);
  if (GameObserver* observer = CurrentObserver()) observer->OnTablesLoaded(game.pictures, game.sounds);
  ScreenCycle(game);
  KitEnd();
  return 0;
}
