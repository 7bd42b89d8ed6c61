#include "tools/asset_maker/synth.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace sound {
namespace {

// Phase steps (of a 2^32 cycle per sample) for MIDI notes 60 to 71 at 44.1 kHz.
constexpr int64_t kOctave4[12] = {25480119, 26995246, 28600467, 30301139, 32102938, 34011878,
                                  36034330, 38177043, 40447168, 42852281, 45400411, 48100060};

int64_t PhaseStep(int pitch) {
  const int octave = (pitch >= 60 ? pitch - 60 : pitch - 71) / 12;
  const int64_t base = kOctave4[(pitch % 12 + 12) % 12];
  return octave >= 0 ? base << octave : base >> -octave;
}

// Envelope level, 0 .. 65536, `i` samples into a note whose release starts at `length`.
int64_t Level(const Instrument& in, int64_t i, int64_t length) {
  auto held = [&](int64_t t) -> int64_t {
    if (t < in.attack) return 65536 * t / in.attack;
    if (t < in.attack + in.decay) return 65536 - (65536 - in.sustain * 256) * (t - in.attack) / in.decay;
    return in.sustain * 256;
  };
  if (i < length) return held(i);
  const int64_t atEnd = held(length);
  const int64_t r = i - length;
  return r >= in.release ? 0 : atEnd * (in.release - r) / in.release;
}

// The high part of a pulse wave's cycle, in 1/256.
int Duty(Wave wave) {
  switch (wave) {
    case Wave::kPulse12:
      return 32;
    case Wave::kPulse25:
      return 64;
    default:
      return 128;
  }
}

// A triangle from -period to +period and back over `period` samples, starting at its lowest.
int64_t Wobble(int64_t i, int64_t period) {
  const int64_t pos = i % period;
  return pos < period / 2 ? 4 * pos - period : 3 * period - 4 * pos;
}

// What turns a jump of `height` at phase `edge` into one spread over two samples on either side of it,
// for a wave at `phase` that moves `step` a sample: a jump between two samples puts the whole of its
// spectrum into the sound, and what lies above half the sample rate folds back as tones that belong to no
// note. The jump is smoothed by a cubic B-spline, whose spectrum falls as the fourth power of a sinc: the
// overtones that would fold back furthest, to the low notes, are held down the most.
int64_t Blep(uint32_t phase, uint32_t edge, int64_t step, int64_t height) {
  const int64_t d = static_cast<int32_t>(phase - edge);  // how far past the edge, in 1/2^32 of a cycle
  if (d >= 2 * step || d <= -2 * step) return 0;
  const int64_t x = std::abs(d) * 65536 / step;  // samples from the edge, 65536 to a sample
  // The share of the jump still to come x samples before the edge (or gone too far after it), in 1/65536:
  // 1/2 - 2x/3 + x^3/3 - x^4/8 within a sample, (2 - x)^4/24 in the second.
  int64_t rest = 0;
  if (x < 65536) {
    const int64_t x2 = x * x >> 16, x3 = x2 * x >> 16, x4 = x3 * x >> 16;
    rest = 32768 - 2 * x / 3 + x3 / 3 - x4 / 8;
  } else {
    const int64_t t = 2 * 65536 - x, t2 = t * t >> 16;
    rest = (t2 * t2 >> 16) / 24;
  }
  const int64_t spread = height * rest / 65536;
  return d >= 0 ? -spread : spread;
}

// The triangle climbs in 32 steps and falls in 32, one every 1/64 cycle (2^26 of the phase), as a chip's
// stepped triangle does; the two ends of the cycle hold their level.
constexpr int kTriangleShift = 26;
constexpr int64_t kTriangleStep = 2048;

int64_t WaveValue(Wave wave, uint32_t phase, int64_t step, uint32_t& noise, int64_t duty) {
  switch (wave) {
    case Wave::kPulse12:
    case Wave::kPulse25:
    case Wave::kPulse50: {
      const uint32_t fall = static_cast<uint32_t>(duty << 24);
      const int64_t naive = phase < fall ? 32767 : -32767;
      return naive + Blep(phase, 0, step, 65534) + Blep(phase, fall, step, -65534);
    }
    case Wave::kTriangle: {
      const int64_t u = phase >> 16;
      const int64_t v = (u < 32768 ? 2 * u : 131071 - 2 * u) / kTriangleStep;  // 0 .. 31
      int64_t value = v * kTriangleStep - 32768 + kTriangleStep / 2;
      // Every step within two samples of the phase, either side.
      const int64_t lo = (int64_t{phase} - 2 * step) >> kTriangleShift,
                    hi = (int64_t{phase} + 2 * step) >> kTriangleShift;
      for (int64_t k = lo; k <= hi + 1; ++k) {
        const int64_t at = ((k % 64) + 64) % 64;
        if (at == 0 || at == 32) continue;
        value += Blep(phase, static_cast<uint32_t>(at << kTriangleShift), step,
                      at < 32 ? kTriangleStep : -kTriangleStep);
      }
      return value;
    }
    case Wave::kNoise:
      return (noise & 1) ? 32767 : -32767;
  }
  return 0;
}

int64_t Steps(const std::string& token) {
  const size_t colon = token.find(':');
  return colon == std::string::npos ? 1 : std::stoll(token.substr(colon + 1));
}

int ParsePitch(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note in score: " + name);
  int pitch = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') pitch += 1, ++i;
  if (i < name.size() && name[i] == 'b') pitch -= 1, ++i;
  if (i >= name.size()) throw std::runtime_error("note without octave in score: " + name);
  return pitch + 12 * (std::stoi(name.substr(i)) + 1);
}

std::vector<std::string> Tokens(const std::string& score) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < score.size()) {
    while (i < score.size() && (score[i] == ' ' || score[i] == '|' || score[i] == '\n')) ++i;
    size_t j = i;
    while (j < score.size() && score[j] != ' ' && score[j] != '|' && score[j] != '\n') ++j;
    if (j > i) out.push_back(score.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

void AddNote(Mix& mix, const Instrument& in, const Note& note, bool loop) {
  const int64_t frames = mix.frames();
  const int64_t startStep = PhaseStep(note.pitch), endStep = PhaseStep(note.endPitch);
  const int64_t panL = 256 - std::max(0, in.pan), panR = 256 + std::min(0, in.pan);
  uint32_t phase = 0, noise = 0x4A31;
  int64_t noiseClock = 0;
  for (int64_t i = 0; i < note.length + in.release; ++i) {
    int64_t at = note.start + i;
    if (at >= frames) {
      if (!loop) break;
      at %= frames;
    }
    const int64_t t = std::min(i, note.length);
    int64_t step = note.length > 0 ? startStep + (endStep - startStep) * t / note.length : startStep;
    if (in.vibrato != 0 && in.vibratoPeriod > 0 && i > in.vibratoDelay) {
      // A triangle wobble that sets in once the note has sounded a while.
      step += step * in.vibrato / 4096 * Wobble(i - in.vibratoDelay, in.vibratoPeriod) / in.vibratoPeriod;
    }
    int64_t duty = Duty(in.wave);
    if (in.sweep != 0 && in.sweepPeriod > 0) {
      duty = std::clamp<int64_t>(duty + in.sweep * Wobble(i, in.sweepPeriod) / in.sweepPeriod, 1, 255);
    }
    const int64_t value =
        WaveValue(in.wave, phase, step, noise, duty) * Level(in, i, note.length) / 65536 * in.volume / 32767;
    mix.left[at] += static_cast<int32_t>(value * panL / 256);
    mix.right[at] += static_cast<int32_t>(value * panR / 256);
    phase += static_cast<uint32_t>(step);
    noiseClock += step;
    // The noise register shifts once per cycle of the note's "pitch": a higher note is a hissier noise.
    while (noiseClock >= (int64_t{1} << 28)) {
      noiseClock -= int64_t{1} << 28;
      noise = (noise >> 1) | (((noise ^ (noise >> 1)) & 1) << 14);
    }
  }
}

int AddScore(Mix& mix, const Instrument& in, const std::string& score, const Grid& grid, bool loop) {
  int64_t step = 0;
  for (const std::string& token : Tokens(score)) {
    if (token == ",") continue;
    const int64_t steps = Steps(token);
    const std::string name = token.substr(0, token.find(':'));
    if (name != "-") {
      const int pitch = ParsePitch(name);
      const int64_t start = grid.At(step);
      AddNote(mix, in, {start, grid.At(step + steps) - start - in.gap, pitch, pitch}, loop);
    }
    step += steps;
  }
  return static_cast<int>(step);
}

std::vector<int> PhraseEnds(const std::string& score) {
  std::vector<int> ends;
  int64_t step = 0;
  for (const std::string& token : Tokens(score)) {
    if (token == ",") {
      ends.push_back(static_cast<int>(step));
    } else {
      step += Steps(token);
    }
  }
  return ends;
}

std::vector<ScoreNote> ScoreNotes(const std::string& score) {
  std::vector<ScoreNote> notes;
  int step = 0;
  for (const std::string& token : Tokens(score)) {
    if (token == ",") continue;
    const int steps = static_cast<int>(Steps(token));
    const std::string name = token.substr(0, token.find(':'));
    if (name != "-") notes.push_back({step, steps, ParsePitch(name)});
    step += steps;
  }
  return notes;
}

int AddDrums(Mix& mix, const std::string& pattern, const Grid& grid, int volume, bool loop) {
  const Instrument kick{Wave::kTriangle, 40, 5000, 0, 400, volume, 0};
  const Instrument snare{Wave::kNoise, 40, 5500, 0, 500, volume * 3 / 5, 20};
  const Instrument snareBody{Wave::kTriangle, 40, 2500, 0, 300, volume / 2, 20};
  const Instrument ghost{Wave::kNoise, 30, 2500, 0, 300, volume / 4, 20};
  const Instrument hat{Wave::kNoise, 20, 1200, 0, 200, volume / 4, -60};
  const Instrument openHat{Wave::kNoise, 20, 6000, 0, 600, volume / 4, -60};
  const Instrument crash{Wave::kNoise, 20, 40000, 0, 4000, volume * 2 / 5, 40};
  int step = 0;
  for (char c : pattern) {
    if (c == '|' || c == ' ' || c == '\n') continue;
    const int64_t at = grid.At(step);
    switch (c) {
      case 'k':
        AddNote(mix, kick, {at, 5000, 52, 28}, loop);
        break;
      case 's':
        AddNote(mix, snare, {at, 5500, 112, 112}, loop);
        AddNote(mix, snareBody, {at, 2500, 57, 50}, loop);
        break;
      case 'g':
        AddNote(mix, ghost, {at, 2500, 112, 112}, loop);
        break;
      case 'h':
        AddNote(mix, hat, {at, 1200, 127, 127}, loop);
        break;
      case 'o':
        AddNote(mix, openHat, {at, 6000, 127, 127}, loop);
        break;
      case 'x':
        AddNote(mix, kick, {at, 5000, 52, 28}, loop);
        [[fallthrough]];
      case 'c':
        AddNote(mix, crash, {at, 40000, 120, 116}, loop);
        break;
      case '.':
        break;
      default:
        throw std::runtime_error(std::string("bad drum step: ") + c);
    }
    ++step;
  }
  return step;
}

void Soften(Mix& mix, bool loop) {
  for (std::vector<int32_t>* channel : {&mix.left, &mix.right}) {
    std::vector<int32_t>& s = *channel;
    int64_t low = 0, previous = 0, high = 0;
    // Round a loop twice so that its first samples already follow on from its last.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
      for (int32_t& v : s) {
        low += (v - low) * 150 / 256;
        // The pulse waves are lopsided; like the chips' own output stage, let no steady offset through.
        high = low - previous + high * 255 / 256;
        previous = low;
        if (pass == 1) v = static_cast<int32_t>(high);
      }
    }
  }
}

std::vector<int16_t> Finish(const Mix& mix, int targetRms, int peakLimit, bool loop, int64_t levelFrames) {
  const int64_t frames = mix.frames();
  const int64_t measured = levelFrames > 0 ? std::min(levelFrames, frames) : frames;
  int64_t sumSquares = 0;
  for (int64_t i = 0; i < measured; ++i) {
    for (int64_t v : {int64_t{mix.left[i]}, int64_t{mix.right[i]}}) sumSquares += v * v;
  }
  const int64_t meanSquare = sumSquares / (2 * std::max<int64_t>(1, measured));
  int64_t lo = 0, hi = int64_t{1} << 31;
  while (lo < hi) {
    const int64_t mid = (lo + hi + 1) / 2;
    if (mid * mid <= meanSquare)
      lo = mid;
    else
      hi = mid - 1;
  }
  const int64_t rms = std::max<int64_t>(1, lo);
  // gain in 1/65536 steps, for every sample: the loudness gain, or less where a peak would pass the limit
  const int64_t gain = int64_t{targetRms} * 65536 / rms;
  std::vector<int64_t> gains(static_cast<size_t>(frames), gain);
  for (int64_t i = 0; i < frames; ++i) {
    const int64_t peak = std::max(std::abs(int64_t{mix.left[i]}), std::abs(int64_t{mix.right[i]}));
    if (peak * gain > int64_t{peakLimit} * 65536) gains[i] = int64_t{peakLimit} * 65536 / peak;
  }
  // The gain may rise back by gain/kRelease a sample after a peak and must have fallen, at most
  // gain/kAttack a sample, by the time the peak comes: two sweeps, round the loop twice for a loop.
  constexpr int64_t kAttack = 100, kRelease = 3000;
  const int rounds = loop ? 2 : 1;
  for (int round = 0; round < rounds; ++round) {
    for (int64_t i = frames - 1; i >= 0; --i) {
      const int64_t next = i + 1 < frames ? gains[i + 1] : (loop ? gains[0] : gain);
      gains[i] = std::min(gains[i], next + gain / kAttack);
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (int64_t i = 0; i < frames; ++i) {
      const int64_t previous = i > 0 ? gains[i - 1] : (loop ? gains[frames - 1] : gain);
      gains[i] = std::min(gains[i], previous + gain / kRelease);
    }
  }
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    out[2 * i] = static_cast<int16_t>(mix.left[i] * gains[i] / 65536);
    out[2 * i + 1] = static_cast<int16_t>(mix.right[i] * gains[i] / 65536);
  }
  return out;
}

}  // namespace sound
