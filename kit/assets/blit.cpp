/*
 * Copies or blends 32-bit pictures into a frame and fills a frame with one value, in integer
 * arithmetic. BlitPicture first clips the picture to the frame, then works through the remaining
 * rectangle row by row, with Blend deciding each pixel when blending is on.
 */
#include "kit/assets/blit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

uint32_t Blend(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 0xFF) return s;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF;
    const uint32_t dc = (d >> shift) & 0xFF;
    // Each product is cut by its own shift, so white at alpha 128 over white gives 127 + 126 =
    // 253. The sum stays below 256 and cannot carry into the next channel.
    out |= (((sc * a) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
  }
  const uint32_t alpha = ((a * 255) >> 8) + (((d >> 24) * (255 - a)) >> 8);
  return out | (alpha << 24);
}

}  // namespace

void BlitPicture(const SDL_Surface* picture, SDL_Surface* frame, int x, int y, bool blend) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + picture->w, frame->w);
  const int bottom = std::min(y + picture->h, frame->h);
  if (left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    // Pitch counts bytes, so the row is found before the cast to pixels; with x = -10, left - x
    // skips the 10 hidden columns.
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                         static_cast<ptrdiff_t>(row - y) * picture->pitch) +
                       (left - x);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) +
                                           static_cast<ptrdiff_t>(row) * frame->pitch) +
               left;
    if (!blend) {
      std::memcpy(to, from, static_cast<size_t>(right - left) * 4);
      continue;
    }
    for (int i = 0; i < right - left; ++i) to[i] = Blend(from[i], to[i]);
  }
}

void FillFrame(SDL_Surface* frame, uint32_t pixel) {
  if (frame->w <= 0 || frame->h <= 0) return;
  auto* base = static_cast<uint8_t*>(frame->pixels);
  std::fill_n(reinterpret_cast<uint32_t*>(base), frame->w, pixel);
  const size_t row = static_cast<size_t>(frame->w) * 4;
  const size_t pitch = static_cast<size_t>(frame->pitch);
  if (pitch != row) {
    for (int y = 1; y < frame->h; ++y) std::memcpy(base + y * pitch, base, row);
    return;
  }
  // Rows without a gap between them: what is filled is copied after itself, doubling each time.
  const size_t total = row * static_cast<size_t>(frame->h);
  for (size_t done = row; done < total;) {
    // Five rows take copies of 1, 2 and 1 rows; a piece never exceeds what is done, so source and
    // target do not overlap.
    const size_t piece = std::min(done, total - done);
    std::memcpy(base + done, base, piece);
    done += piece;
  }
}

}  // namespace kit
