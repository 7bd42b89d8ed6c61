#include "programs/replay/moment.h"

#include <algorithm>
#include <charconv>

namespace replay {
namespace {

// Far beyond the longest script (kMaxScriptHours): a moment that late cannot start anything anyway.
constexpr int64_t kMostFrames = int64_t{1} << 40;

// A whole number in decimal digits alone (no sign, no spaces), at most `highest`.
std::optional<int64_t> ReadWhole(std::string_view text, int64_t highest) {
  int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size() ||
      v > highest) {
    return std::nullopt;
  }
  return v;
}

}  // namespace

// Seconds are read in decimal as written, never through a float: "62.5" is exactly frame 3750, and a
// part of a frame is dropped ("0.01" is frame 0).
std::optional<int64_t> ReadMoment(std::string_view value) {
  if (!value.empty() && value.back() == 'f') return ReadWhole(value.substr(0, value.size() - 1), kMostFrames);
  const size_t point = value.find('.');
  const std::string_view part = point == std::string_view::npos ? "" : value.substr(point + 1);
  const std::optional<int64_t> seconds = ReadWhole(value.substr(0, point), kMostFrames / 60);
  const bool digits = std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!seconds || !digits || (point != std::string_view::npos && part.empty()) || part.size() > 9) {
    return std::nullopt;
  }
  int64_t scale = 1;
  int64_t fraction = 0;
  for (char c : part) {
    fraction = fraction * 10 + (c - '0');
    scale *= 10;
  }
  return *seconds * 60 + fraction * 60 / scale;
}

int64_t ScriptFrames(const kit::Script& script) {
  int64_t frames = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script.KindAt(i) == kit::ScriptLine::Kind::Keys) frames += script.FramesAt(i);
  }
  return frames;
}

}  // namespace replay
