// Integrated loudness as ITU-R BS.1770 defines it (gated, K-weighted), measured by libebur128: how loud a
// listener hears a whole sound, in LUFS. Differences between two loudnesses are in LU, about dB.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_maker/synth.h"

namespace loudness {

// Interleaved 16-bit stereo at 44.1 kHz.
double Integrated(const std::vector<int16_t>& interleaved);
// One part of a song before the final gain; only differences between parts mean anything.
double Integrated(const sound::Mix& mix);

}  // namespace loudness
