// The field every figure stands on: the whole frame, each figure a 96 x 96 picture around its centre
// that stays inside it.
#pragma once

#include <cstdint>

#include "kit/kit.h"

constexpr int32_t kFigureHalf = 48;
constexpr int32_t kFieldLeft = kFigureHalf;                   // 48
constexpr int32_t kFieldRight = kFrameWidth - kFigureHalf;    // 592
constexpr int32_t kFieldTop = kFigureHalf;                    // 48
constexpr int32_t kFieldBottom = kFrameHeight - kFigureHalf;  // 432

// The field is white; every line of text on it is black but the announcements.
constexpr uint32_t kBlack = 0xFF000000;

// The bounds test is strict and one-sided at a time: past the right (or bottom) edge wins over the left.
inline int32_t ClampedX(int32_t x) {
  if (x > kFieldRight) return kFieldRight;
  if (x < kFieldLeft) return kFieldLeft;
  return x;
}
inline int32_t ClampedY(int32_t y) {
  if (y > kFieldBottom) return kFieldBottom;
  if (y < kFieldTop) return kFieldTop;
  return y;
}

// One row of a figure's movement table.
struct FigureStep {
  int32_t dx;
  int32_t dy;
};
