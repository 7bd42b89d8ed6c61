/*
 * Darkens the picture in place first, so that the bars painted after it stay full white.
 */
#include "kit/window/pause_mark.h"

#include "kit/backend.h"

namespace kit {

void MarkPaused(uint32_t* argb) {
  // The mask drops the bit each channel's shift pushes into the next: 0xFFFF01FF becomes
  // 0xFF7F007F.
  for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) argb[i] = 0xFF000000u | ((argb[i] >> 1) & 0x007F7F7Fu);
  for (const SDL_Rect& bar : kPauseBars) {
    for (int y = bar.y; y < bar.y + bar.h; ++y) {
      for (int x = bar.x; x < bar.x + bar.w; ++x) argb[y * kFrameWidth + x] = 0xFFFFFFFFu;
    }
  }
}

}  // namespace kit
