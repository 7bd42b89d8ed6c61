// The discrete Fourier transform the asset tests measure sounds with, and what they read from it.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace spectrum {

// In place; the size a power of two.
void Fft(std::vector<std::complex<double>>& x);

// The energy of interleaved 16-bit stereo at 44.1 kHz (both channels, the whole sound) between `lowHz`
// and `highHz`: what a band-pass filter of that band would let through, over the whole sound.
double BandEnergy(const std::vector<int16_t>& interleaved, double lowHz, double highHz);

}  // namespace spectrum
