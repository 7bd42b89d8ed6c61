// docs/spectrogram_*.png: a picture of each music loop, so that a reader can see its shape without
// playing it. Computed in floating point, so these pictures are not part of the byte-for-byte check.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_maker/band.h"
#include "tools/asset_maker/canvas.h"

namespace art {

// Time to the right (40 pixels a second), pitch upwards (three pixels a semitone, C1 to G9), loudness as
// brightness; the bars numbered along the top, the score's phrase ends marked along the bottom, and a
// line where the stage stops the loop (or, for music4, where the gate opens).
Canvas Spectrogram(const sound::Song& song, const std::vector<int16_t>& interleaved);

}  // namespace art
