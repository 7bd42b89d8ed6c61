#include "game/shell/game_over.h"

#include <limits>

#include "game/player/walk.h"
#include "game/shell/frame.h"
#include "game/stage/missile.h"
#include "game/stage/phantom.h"
#include "game/stage/wanderer.h"
#include "game/state/counters.h"
#include "kit/kit.h"

namespace {

constexpr const char* kDefeatSound = SoundPathOf("se.ogg");

struct MusicWindow {
  int32_t first;
  int32_t last;
  int32_t SoundTable::*clip;
};
constexpr int32_t kSinceTheStart = std::numeric_limits<int32_t>::min();
// A defeat at 900 to 1000, 2200 to 2300 or 3600 to 3700 stops nothing, so a music started at 1000, 2300
// or 3700 in the defeat's own tick plays on into the next game.
constexpr MusicWindow kMusicWindows[] = {
    {kSinceTheStart, 899, &SoundTable::music1},
    {1001, 2199, &SoundTable::music2},
    {2301, 3599, &SoundTable::music3},
    {3701, kForever, &SoundTable::music4},
};

}  // namespace

int32_t SoundTable::*MusicStoppedByDefeat(int32_t clock) {
  for (const MusicWindow& w : kMusicWindows) {
    if (clock >= w.first && clock <= w.last) return w.clip;
  }
  return nullptr;
}

void RunDefeat(Game& game, int32_t clock) {
  ClearFrame();
  if (const auto clip = MusicStoppedByDefeat(clock)) StopSoundClip(game.sounds.*clip);
  game.state.stageClock = 0;
  PlaySoundFileOnce(kDefeatSound, kPlayAndWait);
}

void ApplyGameOverReset(GameState& s) {
  // Not written, so the next game inherits them: missileFrame, playerFrame, the walk counters, the jump
  // heights and the ending counters.
  s.jumping = 0;
  s.beamActive = 0;
  s.superActive = 0;
  s.missileAlive = 1;
  s.phantomAlive = 1;
  s.playerX = kPlayerHomeX;
  s.playerY = kPlayerHomeY;
  s.wandererX = kWandererHomeX;
  s.wandererY = kWandererHomeY;
  s.missileX = kMissileHomeX;
  s.missileY = kMissileLaterGameY;
  s.phantomX = kPhantomHomeX;
  s.phantomY = kPhantomHomeY;
  s.superTimer = 0;
  s.beamTimer = 0;
}

void GameOverLoop(Game& game) {
  while (FrameProtocol(game, Screen::GameOver)) {
    DrawPicture(0, 0, game.pictures[kGameOverSlot], 1);
    ApplyGameOverReset(game.state);
    if (KeyDown(game.keys, kKeyR)) return;  // R wins over Escape in the same tick
    QuitOnEscape(game.keys);
  }
}
