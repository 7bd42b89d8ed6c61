// The synthesizer's pulse waves, held at a few notes and widths, against a band-limited reference (the
// same pulse summed from its overtones below half the sample rate): the energy that lies between the
// overtones is what folded back from above, the tones of no note that a jump between two samples makes.
// Each loop's lead is held the same way at every note of its melody.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <set>
#include <vector>

#include "tests/assets/spectrum.h"
#include "tools/asset_maker/band.h"
#include "tools/asset_maker/synth.h"

namespace {

constexpr int kSize = 16384;  // samples analysed, from the middle of a held note
constexpr int kSkip = 4096;   // samples before them, past the note's start
constexpr int kNearBins = 6;  // bins either side of an overtone that count as the overtone
// Folded-back energy below this frequency, where a listener hears it well, at most this far under the
// whole note. A pulse of single-sample jumps lies 15 to 25 dB under it, the summed reference 80 dB or more.
constexpr double kHeardHz = 16000;
constexpr double kMostFoldedDb = -50.0;

// The share of the energy that lies away from every overtone of `frequency` and below kHeardHz, in dB.
double FoldedDb(const std::vector<double>& samples, double frequency) {
  std::vector<std::complex<double>> x(kSize);
  for (int i = 0; i < kSize; ++i) {
    // Blackman-Harris: the window's own leakage stays far under what is measured.
    const double a = 2 * std::numbers::pi * i / kSize;
    const double w = 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
    x[i] = samples[i] * w;
  }
  spectrum::Fft(x);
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

// The synthesizer's tuning is equal temperament from A4 at 440 Hz.
double Frequency(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// The middle of a note held at full level, with no vibrato.
std::vector<double> Held(sound::Wave wave, int pitch) {
  sound::Mix mix(kSkip + kSize);
  const sound::Instrument held{wave, 1, 1, 256, 1, 32767, 0};
  sound::AddNote(mix, held, {0, kSkip + kSize, pitch, pitch}, false);
  return std::vector<double>(mix.left.begin() + kSkip, mix.left.end());
}

TEST_P(Pulse, FoldsBackNoMoreThanABandLimitedPulseWould) {
  const PulseCase& c = GetParam();
  const std::vector<double> synth = Held(c.wave, c.pitch);
  const double frequency = Frequency(c.pitch);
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

// Each loop's lead, at every note its melody plays: the leads play the pulse highest.
class LeadPulse : public testing::TestWithParam<sound::Song> {};

TEST_P(LeadPulse, FoldsBackWithinTheAimAtEveryNoteOfItsMelody) {
  const sound::Song& song = GetParam();
  std::set<int> pitches;
  for (const sound::ScoreNote& note : sound::ScoreNotes(song.melody)) pitches.insert(note.pitch);
  for (int pitch : pitches) {
    const double folded = FoldedDb(Held(song.lead.wave, pitch), Frequency(pitch));
    EXPECT_LT(folded, kMostFoldedDb) << song.file << "'s lead at MIDI note " << pitch
                                     << ": folded-back tones " << folded << " dB";
  }
}

INSTANTIATE_TEST_SUITE_P(Songs, LeadPulse, testing::ValuesIn(sound::Songs()),
                         [](const testing::TestParamInfo<sound::Song>& info) {
                           return info.param.file.substr(0, info.param.file.find('.'));
                         });

}  // namespace
