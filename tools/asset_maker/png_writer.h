// Writes a canvas as an 8-bit RGBA PNG with libpng. The file holds no time or text chunk, so the same
// picture always gives the same bytes.
#pragma once

#include <string>

#include "tools/asset_maker/canvas.h"

namespace art {

// Throws std::runtime_error with the path and libpng's message when the file cannot be written.
void WritePng(const std::string& path, const Canvas& canvas);

}  // namespace art
