// The least SDL2 needs for the game's window: a 640 x 480 window that presents a cleared frame through a
// streaming texture at 60 frames a second, paced by a timer as the kit paces when the display does not
// report 60 Hz. The baseline for the game's frame cost, start-up and memory.
//
//   bare_window [FRAMES] [--scale N | --fullscreen]
//       presents FRAMES frames (default: until the window is closed) and exits 0; with FRAMES it prints
//       the intervals between presents: mean_ms stddev_ms max_ms. --scale N opens the window at N x 640 x
//       480, --fullscreen on the whole screen; either way the frame is drawn at the largest whole-number
//       scale that fits, centred on black, as the game draws it.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  long frames = -1;
  int scale = 1;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      scale = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
      frames = std::atol(argv[i]);
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 255;
  SDL_Window* window = SDL_CreateWindow("Yokero bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        640 * scale, 480 * scale, flags);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480)
               : nullptr;
  if (!texture) return 255;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);

  // The same pacing as the kit's: deadlines counted from an origin, a sleep to a millisecond before
  // each, then a spin; a frame more than a period late restarts the count.
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 origin = SDL_GetPerformanceCounter();
  Uint64 count = 0;
  bool open = true;
  std::vector<Uint64> presented;
  for (long n = 0; open && (frames < 0 || n < frames); ++n) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
    }
    SDL_FillRect(frame, nullptr, 0xFFFFFFFF);
    SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const int whole = std::max(1, std::min(width / 640, height / 480));
    const SDL_Rect to{(width - 640 * whole) / 2, (height - 480 * whole) / 2, 640 * whole, 480 * whole};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 deadline = origin + ++count * frequency / 60;
    if (now > deadline + frequency / 60) {
      origin = now;
      count = 0;
    } else {
      if (now + frequency / 1000 < deadline) {
        const Uint64 ns = (deadline - frequency / 1000 - now) * 1000000000ull / frequency;
        timespec request{static_cast<time_t>(ns / 1000000000ull), static_cast<long>(ns % 1000000000ull)};
        nanosleep(&request, nullptr);
      }
      while (SDL_GetPerformanceCounter() < deadline) {
      }
    }
    SDL_RenderPresent(renderer);
    presented.push_back(SDL_GetPerformanceCounter());
  }
  if (frames > 0) {
    std::vector<double> gaps;
    for (size_t i = 1; i < presented.size(); ++i) {
      gaps.push_back(static_cast<double>(presented[i] - presented[i - 1]) * 1000.0 /
                     static_cast<double>(frequency));
    }
    double sum = 0, worst = 0, var = 0;
    for (double g : gaps) sum += g, worst = std::max(worst, g);
    const double mean = gaps.empty() ? 0 : sum / static_cast<double>(gaps.size());
    for (double g : gaps) var += (g - mean) * (g - mean);
    std::printf("%.3f %.3f %.3f\n", mean,
                gaps.empty() ? 0 : std::sqrt(var / static_cast<double>(gaps.size())), worst);
  }
  SDL_FreeSurface(frame);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
