/*
 * Each overload wraps its samples in a callable that Measure runs on a new libebur128 state, so no
 * measurement carries over into the next. A library failure becomes a std::runtime_error.
 */
#include "tests/assets/loudness.h"

#include <ebur128.h>

#include <memory>
#include <stdexcept>

namespace loudness {
namespace {

template <typename Add>
double Measure(Add add) {
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
      ebur128_init(2, 44100, EBUR128_MODE_I), [](ebur128_state* s) { ebur128_destroy(&s); });
  if (!state || add(state.get()) != EBUR128_SUCCESS) throw std::runtime_error("libebur128 failed");
  double lufs = 0;
  if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS)
    throw std::runtime_error("libebur128 failed");
  return lufs;
}

}  // namespace

double Integrated(const std::vector<int16_t>& interleaved) {
  return Measure([&](ebur128_state* s) {
    // The library counts sample frames, hence half the number of interleaved values.
    return ebur128_add_frames_short(s, interleaved.data(), interleaved.size() / 2);
  });
}

double Integrated(const sound::Mix& mix) {
  std::vector<double> interleaved(static_cast<size_t>(mix.frames()) * 2);
  for (int64_t i = 0; i < mix.frames(); ++i) {
    // The double interface takes full scale as 1.0, so 16384 becomes 0.5; louder sums pass 1.0
    // unclipped.
    interleaved[2 * i] = mix.left[i] / 32768.0;
    interleaved[2 * i + 1] = mix.right[i] / 32768.0;
  }
  return Measure(
      [&](ebur128_state* s) { return ebur128_add_frames_double(s, interleaved.data(), mix.frames()); });
}

}  // namespace loudness
