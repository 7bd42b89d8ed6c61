// Text for the screen pictures: IPAGothic (found through fontconfig) rendered by FreeType without
// smoothing, so every letter is crisp pixel art and the same on every machine with the same font.
#pragma once

#include <string>

#include "tools/asset_maker/canvas.h"

namespace art {

// `utf8` at `pixelSize`, each art pixel `scale` screen pixels, in `fill` with a rim of `rim` one art
// pixel wide. Throws std::runtime_error when the font cannot be found or lacks a character.
Canvas RenderText(const std::string& utf8, int pixelSize, int scale, Colour fill, Colour rim);

}  // namespace art
