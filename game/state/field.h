// The field every figure stands on: a 640 x 480 window, each figure a 96 x 96 picture around its centre.
#pragma once

#include <cstdint>

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kFigureHalf = 48;
constexpr int32_t kFieldLeft = kFigureHalf;                    // 48
constexpr int32_t kFieldRight = kScreenWidth - kFigureHalf;    // 592
constexpr int32_t kFieldTop = kFigureHalf;                     // 48
constexpr int32_t kFieldBottom = kScreenHeight - kFigureHalf;  // 432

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
