#include "tests/assets/spectrum.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace spectrum {

void Fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= turn) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
}

double BandEnergy(const std::vector<int16_t>& interleaved, double lowHz, double highHz) {
  const size_t frames = interleaved.size() / 2;
  size_t size = 1;
  while (size < frames) size <<= 1;
  double energy = 0;
  for (size_t channel = 0; channel < 2; ++channel) {
    // The whole sound at once, padded with silence: each bin is a band of a fraction of a hertz, and
    // Parseval's theorem makes the sum over the band's bins the energy a filter would pass.
    std::vector<std::complex<double>> x(size);
    for (size_t i = 0; i < frames; ++i) x[i] = interleaved[2 * i + channel];
    Fft(x);
    const double perBin = 44100.0 / static_cast<double>(size);
    for (size_t b = 1; b < size / 2; ++b) {
      const double hz = static_cast<double>(b) * perBin;
      if (hz >= lowHz && hz < highHz) energy += std::norm(x[b]);
    }
  }
  return energy;
}

}  // namespace spectrum
