// The synthesizer's pulse waves, held at a few notes and widths, against a band-limited reference (the
// same pulse summed from its overtones below half the sample rate): the energy that lies between the
// overtones is what folded back from above, the tones of no note that a jump between two samples makes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "tools/asset_maker/synth.h"

namespace {

constexpr int kSize = 16384;  // samples analysed, from the middle of a held note
constexpr int kSkip = 4096;   // samples before them, past the note's start
constexpr int kNearBins = 6;  // bins either side of an overtone that count as the overtone
// Folded-back energy below this frequency, where a listener hears it well, at most this far under the
// whole note. A pulse of single-sample jumps lies 15 to 25 dB under it, the summed reference 80 dB or more.
constexpr double kHeardHz = 16000;
constexpr double kMostFoldedDb = -50.0;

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

// The share of the energy that lies away from every overtone of `frequency` and below kHeardHz, in dB.
double FoldedDb(const std::vector<double>& samples, double frequency) {
  std::vector<std::complex<double>> x(kSize);
  for (int i = 0; i < kSize; ++i) {
    // Blackman-Harris: the window's own leakage stays far under what is measured.
    const double a = 2 * std::numbers::pi * i / kSize;
    const double w = 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
    x[i] = samples[i] * w;
  }
  Fft(x);
  const double perBin = static_cast<double>(sound::kRate) / kSize;
  double all = 0, folded = 0;
  for (int b = kNearBins; b < kSize / 2; ++b) {
    const double power = std::norm(x[b]);
    const double harmonic = std::round(b * perBin / frequency);
    all += power;
    const bool overtone = harmonic >= 1 && std::abs(b - harmonic * frequency / perBin) <= kNearBins;
    if (!overtone && b * perBin < kHeardHz) folded += power;
  }
  return 10 * std::log10(folded / all + 1e-30);
}

struct PulseCase {
  sound::Wave wave;
  int duty;   // of 256
  int pitch;  // MIDI
  const char* what;
};

class Pulse : public testing::TestWithParam<PulseCase> {};

TEST_P(Pulse, FoldsBackNoMoreThanABandLimitedPulseWould) {
  const PulseCase& c = GetParam();
  sound::Mix mix(kSkip + kSize);
  const sound::Instrument held{c.wave, 1, 1, 256, 1, 32767, 0};
  sound::AddNote(mix, held, {0, kSkip + kSize, c.pitch, c.pitch}, false);
  std::vector<double> synth(mix.left.begin() + kSkip, mix.left.end());

  // The synthesizer's tuning is equal temperament from A4 at 440 Hz.
  const double frequency = 440.0 * std::pow(2.0, (c.pitch - 69) / 12.0);
  std::vector<double> reference(kSize);
  const double duty = c.duty / 256.0;
  for (int k = 1; k * frequency < sound::kRate / 2.0; ++k) {
    const double amplitude = 4 * 32767 / (std::numbers::pi * k) * std::sin(std::numbers::pi * k * duty);
    for (int i = 0; i < kSize; ++i)
      reference[i] += amplitude * std::cos(2 * std::numbers::pi * k * frequency * i / sound::kRate);
  }
  const double ours = FoldedDb(synth, frequency), ideal = FoldedDb(reference, frequency);
  EXPECT_LT(ideal, kMostFoldedDb - 30) << c.what << ": the measure cannot see folding";
  EXPECT_LT(ours, kMostFoldedDb) << c.what << ": folded-back tones " << ours << " dB, the reference " << ideal
                                 << " dB";
}

INSTANTIATE_TEST_SUITE_P(Table, Pulse,
                         testing::Values(PulseCase{sound::Wave::kPulse50, 128, 69, "half_A4"},
                                         PulseCase{sound::Wave::kPulse25, 64, 81, "quarter_A5"},
                                         PulseCase{sound::Wave::kPulse12, 32, 88, "eighth_E6"},
                                         PulseCase{sound::Wave::kPulse12, 32, 96, "eighth_C7"}),
                         [](const testing::TestParamInfo<PulseCase>& info) { return info.param.what; });

}  // namespace
