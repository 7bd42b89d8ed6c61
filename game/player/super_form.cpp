#include "game/player/super_form.h"

#include "game/state/field.h"
#include "kit/kit.h"

void DrawSuperForm(const GameState& s, const PictureTable& pictures) {
  // Drawn before the bounds step, so at an edge the figure stands 4 px outside the field for a frame.
  if (!s.superActive) return;
  DrawPicture(s.playerX - kFigureHalf, s.playerY - kFigureHalf,
              pictures[kSuperFigureFirstSlot + s.playerFrame], 1);
}

void TickSuperForm(GameState& s) {
  if (!s.superActive) return;
  s.superTimer += 1;
  if (s.superTimer > kSuperFormTicks) s.superActive = 0;
}

void StartSuperForm(GameState& s, const KeySnapshot& keys) {
  // The timer stays at 501 after the form ends, so only the game-over reset makes S work again.
  if (KeyDown(keys, kKeyS) && !s.superActive && s.superTimer < kSuperFormTicks && !s.beamActive) {
    s.superActive = 1;
  }
}
