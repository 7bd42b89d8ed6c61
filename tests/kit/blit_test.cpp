// The kit's one blend: a picture's alpha over the frame, by the rule SDL follows on x86, so that the
// desktop draws what it drew with SDL's blitters there, and the page (whose SDL blends otherwise) the
// same; clipping at every edge.
#include "kit/assets/blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

SDL_Surface* Surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
}

uint32_t& At(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Every alpha against every channel value, over frames of several levels: the same pixels as SDL's
// blitter on x86 (elsewhere SDL rounds its own way, which is why the kit blends itself).
TEST(KitBlit, BlendsEveryAlphaAsSdlDoesOnX86) {
#if !defined(__x86_64__) && !defined(__i386__)
  GTEST_SKIP() << "SDL's blitter rounds another way on this processor";
#endif
  SDL_Surface* picture = Surface(256, 256);
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c)
      At(picture, a, c) = uint32_t(a) << 24 | uint32_t(c) << 16 | (255 - c) << 8 | c / 2;
  }
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  for (uint32_t level : {0x00000000u, 0xFFFFFFFFu, 0xFF804020u, 0x7F01FE80u, 0xFFC8C8C8u}) {
    SCOPED_TRACE(level);
    SDL_Surface* bySdl = Surface(256, 256);
    SDL_Surface* byKit = Surface(256, 256);
    SDL_FillRect(bySdl, nullptr, level);
    SDL_FillRect(byKit, nullptr, level);
    SDL_BlitSurface(picture, nullptr, bySdl, nullptr);
    kit::BlitPicture(picture, byKit, 0, 0, true);
    int differing = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) differing += At(bySdl, x, y) != At(byKit, x, y);
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byKit);
  }
  SDL_FreeSurface(picture);
}

// A 3 x 2 picture drawn at each place: what lands inside the frame, and nothing outside.
TEST(KitBlit, ClipsAtEveryEdgeAndCopiesWithoutBlending) {
  struct Case {
    int x, y;
    int drawn;  // pixels of the picture inside the 4 x 4 frame
  } cases[] = {{0, 0, 6}, {2, 3, 2}, {-2, -1, 1}, {3, -1, 1}, {4, 0, 0}, {-3, 0, 0}, {0, -2, 0}, {1, 4, 0}};
  SDL_Surface* picture = Surface(3, 2);
  SDL_FillRect(picture, nullptr, 0x80112233u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SDL_Surface* frame = Surface(4, 4);
    SDL_FillRect(frame, nullptr, 0xFF000000u);
    kit::BlitPicture(picture, frame, c.x, c.y, false);
    int drawn = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) drawn += At(frame, x, y) == 0x80112233u;
    }
    EXPECT_EQ(drawn, c.drawn);
    SDL_FreeSurface(frame);
  }
  SDL_FreeSurface(picture);
}

// The frame filled with one colour, as SDL_FillRect fills it: the whole frame of several sizes (one
// row, one column, rows that a doubling copy does not fill evenly), and a frame whose rows have a gap
// after them, which stays as it was.
TEST(KitBlit, FillsEveryPixelOfTheFrameAndNothingBeyond) {
  struct Case {
    int w, h, pitch;  // pitch 0: rows without a gap
  } cases[] = {{640, 480, 0}, {1, 1, 0}, {5, 1, 0}, {1, 7, 0}, {3, 5, 0}, {3, 5, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", pitch " << c.pitch);
    const int pitch = c.pitch > 0 ? c.pitch : c.w * 4;
    std::vector<uint32_t> bySdlPixels(static_cast<size_t>(pitch / 4 * c.h), 0x12345678u);
    std::vector<uint32_t> byKitPixels = bySdlPixels;
    SDL_Surface* bySdl =
        SDL_CreateRGBSurfaceWithFormatFrom(bySdlPixels.data(), c.w, c.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* byKit =
        SDL_CreateRGBSurfaceWithFormatFrom(byKitPixels.data(), c.w, c.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(bySdl, nullptr, 0xFF00C080u);
    kit::FillFrame(byKit, 0xFF00C080u);
    EXPECT_EQ(byKitPixels, bySdlPixels);
    EXPECT_EQ(byKitPixels.front(), 0xFF00C080u);
    EXPECT_EQ(byKitPixels.back(), c.pitch > 0 ? 0x12345678u : 0xFF00C080u);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byKit);
  }
}

}  // namespace
