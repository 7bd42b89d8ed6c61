/*
 * Draws a roaming figure, then moves it by one rolled table row; the move may leave the field, so
 * the clamp has to run before the next draw.
 */
#include "game/stage/phantom.h"

#include "game/stage/dice.h"
#include "game/state/field.h"
#include "kit/kit.h"

namespace {

constexpr int kPhantomDiscards = 5;
constexpr FigureStep kPhantomSteps[] = {
    {19, 0}, {1, 1},   {2, -32}, {6, 7},   {1, 2},   {-22, -6}, {-6, 34}, {-5, 3},
    {34, 0}, {-13, 5}, {12, -6}, {-23, 0}, {0, -13}, {0, 5},    {0, 0},
};

}  // namespace

void ClampPhantom(GameState& s) {
  s.phantomX = ClampedX(s.phantomX);
  s.phantomY = ClampedY(s.phantomY);
}

void StepPhantom(GameState& s, const PictureTable& pictures) {
  if (s.stageClock <= kPhantomAfter) return;
  if (s.phantomAlive)
    DrawPicture(s.phantomX - kFigureHalf, s.phantomY - kFigureHalf, pictures[kPhantomSlot], 1);
  const FigureStep& step = RollRow(kPhantomSteps, kPhantomDiscards);
  // From x 590 the row {34, 0} gives 624, which ClampPhantom brings back to 592.
  s.phantomX += step.dx;
  s.phantomY += step.dy;
}
