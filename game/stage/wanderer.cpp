/*
 * Draws, clamps and moves one figure by random rows of two tables. The phases overlap: the first
 * tests the clock before its increment and the second after, so ticks that begin at 2300 to 2799
 * take both steps. Neither step clamps, so the position may lie outside the field until
 * ClampWanderer runs.
 */
#include "game/stage/wanderer.h"

#include "game/stage/dice.h"
#include "game/state/field.h"
#include "kit/kit.h"

// Right steps are 6 px and left steps 8 px in both tables; rows 0 to 7 are shared.
const FigureStep kWandererFirstPhase[] = {
    {6, 0}, {-8, 0}, {0, 8}, {0, -8}, {6, 6}, {6, -6}, {-6, 6}, {-6, -6}, {0, 0},
};
const FigureStep kWandererSecondPhase[] = {
    {6, 0}, {-8, 0}, {0, 8},   {0, -8},  {6, 6},   {6, -6}, {-6, 6}, {-6, -6},
    {2, 8}, {-5, 3}, {0, -34}, {32, -2}, {-4, 13}, {1, 1},  {12, 3},
};

namespace {

constexpr int kFirstPhaseDiscards = 4;
constexpr int kSecondPhaseDiscards = 5;

void Apply(GameState& s, const FigureStep& step) {
  s.wandererX += step.dx;
  s.wandererY += step.dy;
}

}  // namespace

void DrawWanderer(const GameState& s, const PictureTable& pictures) {
  // The position is the centre: (500, 360) puts the picture's corner at (452, 312).
  DrawPicture(s.wandererX - kFigureHalf, s.wandererY - kFigureHalf, pictures[kWandererSlot], 1);
}

void ClampWanderer(GameState& s) {
  s.wandererX = ClampedX(s.wandererX);
  s.wandererY = ClampedY(s.wandererY);
}

void StepWandererFirstPhase(GameState& s) {
  if (s.stageClock >= kFirstPhaseBefore) return;
  Apply(s, RollRow(kWandererFirstPhase, kFirstPhaseDiscards));
}

void StepWandererSecondPhase(GameState& s) {
  if (s.stageClock <= kSecondPhaseAfter) return;
  Apply(s, RollRow(kWandererSecondPhase, kSecondPhaseDiscards));
}
