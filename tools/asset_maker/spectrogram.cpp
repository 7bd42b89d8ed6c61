#include "tools/asset_maker/spectrogram.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "tools/asset_maker/heard_window.h"
#include "tools/asset_maker/palette.h"
#include "tools/asset_maker/text_render.h"

namespace art {
namespace {

constexpr int kLowestNote = 24;  // C1, 32.7 Hz
constexpr int kNotes = 104;      // up to G9, 12.5 kHz
constexpr int kRowsPerNote = 3;
constexpr int kPixelsPerSecond = 40;
constexpr double kFloorDb = -45;
constexpr int kLeft = 34, kTop = 22, kBottom = 30;  // room for the labels
constexpr Colour kBackground = 0xFF101018;
constexpr Colour kLabel = 0xFFE0E0E8;
constexpr Colour kBarLine = 0xFF60607A;
constexpr Colour kPhrase = 0xFF7FE0FF;
constexpr Colour kStop = 0xFF5CFF7A;

// Black through blue, purple and orange to pale yellow: brighter is louder.
Colour Heat(double v) {
  static const double kStops[6][3] = {{0, 0, 0},     {30, 20, 110},  {140, 30, 150},
                                      {230, 90, 60}, {255, 190, 40}, {255, 250, 200}};
  v = std::clamp(v, 0.0, 1.0) * 5;
  const int i = std::min(4, static_cast<int>(v));
  const double f = v - i;
  Colour c = 0xFF000000;
  for (int k = 0; k < 3; ++k) {
    const int channel = static_cast<int>(kStops[i][k] + (kStops[i + 1][k] - kStops[i][k]) * f + 0.5);
    c |= static_cast<Colour>(channel) << (16 - 8 * k);
  }
  return c;
}

// The power in each semitone band, for each column of pixels: a bank of one-pole complex resonators a
// semitone wide, run once round the loop before it is read so that the picture's start follows its end.
std::vector<std::vector<double>> BandPower(const std::vector<int16_t>& interleaved, int columns) {
  const int64_t frames = static_cast<int64_t>(interleaved.size() / 2);
  std::vector<float> mono(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) mono[i] = (interleaved[2 * i] + interleaved[2 * i + 1]) / 65536.0f;
  std::vector<std::vector<double>> power(kNotes, std::vector<double>(columns, 0.0));
  const int64_t warmUp = std::min<int64_t>(frames, 22050);
  for (int note = 0; note < kNotes; ++note) {
    const double hz = 440.0 * std::pow(2.0, (kLowestNote + note - 69) / 12.0);
    const double width = hz * (std::pow(2.0, 1 / 12.0) - 1);
    const double radius = std::exp(-std::numbers::pi * width / 44100);
    const std::complex<double> pole = std::polar(radius, 2 * std::numbers::pi * hz / 44100);
    const double scale = (1 - radius) * (1 - radius);
    std::complex<double> y = 0;
    for (int64_t i = frames - warmUp; i < frames; ++i) y = y * pole + static_cast<double>(mono[i]);
    std::vector<int64_t> counts(columns, 0);
    for (int64_t i = 0; i < frames; ++i) {
      y = y * pole + static_cast<double>(mono[i]);
      const int column = static_cast<int>(i * columns / frames);
      power[note][column] += std::norm(y) * scale;
      ++counts[column];
    }
    for (int c = 0; c < columns; ++c) power[note][c] /= std::max<int64_t>(1, counts[c]);
  }
  return power;
}

void Label(Canvas& canvas, const std::string& text, int x, int y, Colour colour) {
  Compose(canvas, RenderText(text, 10, 1, colour, kClear), x, y);
}

}  // namespace

Canvas Spectrogram(const sound::Song& song, const std::vector<int16_t>& interleaved) {
  const int64_t frames = static_cast<int64_t>(interleaved.size() / 2);
  const int columns = static_cast<int>(frames * kPixelsPerSecond / 44100);
  const int height = kNotes * kRowsPerNote;
  Canvas canvas(kLeft + columns + 8, kTop + height + kBottom, kBackground);

  const std::vector<std::vector<double>> power = BandPower(interleaved, columns);
  double loudest = 1e-30;
  for (const auto& row : power)
    for (double p : row) loudest = std::max(loudest, p);
  for (int note = 0; note < kNotes; ++note) {
    for (int c = 0; c < columns; ++c) {
      const double db = 10 * std::log10(power[note][c] / loudest + 1e-30);
      const Colour colour = Heat(1 - db / kFloorDb);
      for (int r = 0; r < kRowsPerNote; ++r)
        canvas.Set(kLeft + c, kTop + height - 1 - note * kRowsPerNote - r, colour);
    }
  }
  for (int octave = 0; octave * 12 < kNotes; ++octave) {
    const int y = kTop + height - 1 - octave * 12 * kRowsPerNote;
    canvas.FillRect(kLeft - 4, y, 4, 1, kLabel);
    Label(canvas, "C" + std::to_string(octave + 1), 4, y - 6, kLabel);
  }

  // Bars along the top, every fourth numbered; phrase ends along the bottom.
  const sound::Grid grid{song.bpm};
  auto x = [&](int64_t sample) { return kLeft + static_cast<int>(sample * columns / frames); };
  for (int bar = 0; bar <= song.bars + song.restBars; ++bar) {
    const int bx = x(grid.At(bar * 16));
    canvas.FillRect(bx, kTop - 5, 1, 5, kBarLine);
    if (bar % 4 == 0 && bar < song.bars) Label(canvas, std::to_string(bar + 1), bx + 2, kTop - 14, kLabel);
  }
  for (int end : sound::PhraseEnds(song.melody)) {
    const int px = x(grid.At(end));
    canvas.FillRect(px - 1, kTop + height + 2, 3, 6, kPhrase);
  }
  Label(canvas, song.file + "  " + std::to_string(song.bpm) + " bpm, " + std::to_string(song.bars) + " bars",
        kLeft + 60, kTop - 16, kLabel);
  // The bars of silence after the last bar are marked where they begin.
  if (song.restBars > 0) Label(canvas, "rest", x(grid.At(song.bars * 16)) + 2, kTop - 14, kLabel);
  Label(canvas, "▲ phrase ends", kLeft, kTop + height + 14, kPhrase);

  const int64_t heard = sound::HeardFrames(song.clip);
  if (heard > 0 && heard < frames) {
    const int sx = x(heard);
    for (int y = kTop; y < kTop + height; y += 2) canvas.Set(sx, y, kStop);
    const bool atGoal = song.clip == &SoundTable::music4;
    // Right of the line, or left of it where the loop ends too soon after it for the words to fit.
    const Canvas label = RenderText(atGoal ? "the gate opens" : "the stage stops it", 10, 1, kStop, kClear);
    const int lx = sx + 3 + label.width() <= canvas.width() ? sx + 3 : sx - 3 - label.width();
    Compose(canvas, label, lx, kTop + height + 14);
  }
  return canvas;
}

}  // namespace art
