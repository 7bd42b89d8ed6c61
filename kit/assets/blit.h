// Drawing a picture into the frame, the same on every machine. SDL's own blitters blend with the fastest
// code the processor has, and their roundings differ: an x86 desktop and the page in a browser would put
// different pixels where a picture is partly transparent. The kit blends by one rule everywhere, the one
// SDL uses on x86 (each channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel as a channel
// of 255), so the window, the page and yokero-sim draw the same frame. Filling the frame with one colour
// is here too: SDL fills pixel by pixel where it has no vector code for the processor (in the browser a
// fifth of a millisecond each tick), the kit fills one row and copies it in doubling pieces.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace kit {

// Draws `picture` with its top-left corner at (x, y) in `frame`, clipped to the frame; both 32 bits a
// pixel in one format with the alpha in the top byte. `blend`: honour the picture's alpha (a pixel of
// alpha 0 leaves the frame as it was, 255 replaces it); otherwise copy every pixel as it is.
void BlitPicture(const SDL_Surface* picture, SDL_Surface* frame, int x, int y, bool blend);

// Gives every pixel of `frame` (32 bits a pixel) the value `pixel`, as SDL_FillRect over the whole frame.
void FillFrame(SDL_Surface* frame, uint32_t pixel);

}  // namespace kit
