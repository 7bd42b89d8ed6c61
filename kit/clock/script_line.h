// A line of a script: what moves the game's clock besides the game's own waits. The headless stage reads
// its lines from a script; the window and the page write theirs as they happen, and a recording keeps
// them, so that either replays the same game.
//
// The clock counts 1/44100 s: a frame is 735 of them (1/60 s), and the calendar second the dice read is
// the epoch plus the clock's whole seconds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <vector>

namespace kit {

constexpr int64_t kTicksPerSecond = 44100;
constexpr int64_t kTicksPerFrame = 735;
constexpr int64_t kDefaultEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
// A time on the clock that never comes: no close is known, or a looped voice never ends.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

struct ScriptLine {
  enum class Kind { Keys, Close, Inactive };
  Kind kind = Kind::Keys;
  int64_t frames = 0;         // Keys: how many keyboard reads return `keys`
  std::vector<int> keys;      // Keys: DirectInput codes held down
  int64_t milliseconds = -1;  // Close: ms of the clock after the previous read (-1: right after it);
                              // Inactive: how long the window stays inactive after the previous read
};

// The lines of a script to play, kept in little memory: a long script of short lines (a new key every
// frame) takes about twice its size in text, not fifteen times. Each line is a step of 8 bytes; the keys
// of a run are kept once in a pool of codes, a byte each, and runs that read a set already kept (by far
// the most, in any game) share it. Frames that read the same keys as the step before go on in it, as one
// step: they read the same. Lines are read back by value, as ScriptLine.
class Script {
 public:
  using Kind = ScriptLine::Kind;

  Script() = default;
  // A script from its lines, as the tests and the tools write them.
  Script(std::initializer_list<ScriptLine> lines) { AddAll(lines.begin(), lines.end()); }
  Script(const std::vector<ScriptLine>& lines) { AddAll(lines.begin(), lines.end()); }

  // Adds a line; a run's codes must lie in 0 .. 255.
  void Add(const ScriptLine& line) {
    if (line.kind == Kind::Keys) {
      AddKeys(line.frames, line.keys.data(), line.keys.size());
    } else {
      // A close right after a frame is kept as 0, the milliseconds of any other as MS + 1.
      const int64_t ms = line.kind == Kind::Close ? line.milliseconds + 1 : line.milliseconds;
      steps_.push_back({Head(line.kind, 0), static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, kMaxCount))});
    }
  }
  // Adds a run of `frames` frames that read the `count` codes at `codes` (ascending, each once).
  void AddKeys(int64_t frames, const int* codes, size_t count) {
    const uint32_t keys = KeepKeys(codes, count);
    if (!steps_.empty() && steps_.back().head == Head(Kind::Keys, keys)) {
      const int64_t more = std::min<int64_t>(frames, kMaxCount - steps_.back().count);
      steps_.back().count += static_cast<uint32_t>(more);
      frames -= more;
    }
    for (; frames > 0; frames -= kMaxCount) {
      steps_.push_back({Head(Kind::Keys, keys), static_cast<uint32_t>(std::min<int64_t>(frames, kMaxCount))});
    }
  }

  // Cuts the script back to its lines as they stand at frame `frame`: its first `frame` frames (a run
  // that spans the cut made shorter) and the other lines among them; what comes after the last of those
  // frames is dropped, a spell or a close that followed it too. Returns the frames kept (fewer when the
  // script has fewer).
  int64_t CutAtFrame(int64_t frame) {
    int64_t before = 0;
    size_t kept = 0;
    for (; kept < steps_.size() && before < frame; ++kept) {
      if (KindAt(kept) != Kind::Keys) continue;
      const int64_t count = steps_[kept].count;
      if (before + count > frame) steps_[kept].count = static_cast<uint32_t>(frame - before);
      before += steps_[kept].count;
    }
    steps_.resize(kept);
    return before;
  }
  // The frames of all its runs.
  int64_t Frames() const {
    int64_t frames = 0;
    for (size_t i = 0; i < steps_.size(); ++i) frames += KindAt(i) == Kind::Keys ? FramesAt(i) : 0;
    return frames;
  }

  size_t size() const { return steps_.size(); }
  bool empty() const { return steps_.empty(); }
  void clear() { *this = Script(); }

  Kind KindAt(size_t i) const { return static_cast<Kind>(steps_[i].head >> 30); }
  // Keys: the frames of the run.
  int64_t FramesAt(size_t i) const { return steps_[i].count; }
  // Close: the milliseconds after the previous frame (-1: right after it); Inactive: the spell's.
  int64_t MillisecondsAt(size_t i) const {
    return KindAt(i) == Kind::Close ? int64_t{steps_[i].count} - 1 : int64_t{steps_[i].count};
  }
  // Keys: calls `take` with each code the run reads, ascending.
  template <typename Take>
  void ForEachKey(size_t i, Take take) const {
    const size_t at = steps_[i].head & kKeysMask;
    const size_t count = size_t{pool_[at]} | size_t{pool_[at + 1]} << 8;
    for (size_t k = 0; k < count; ++k) take(static_cast<int>(pool_[at + 2 + k]));
  }
  ScriptLine operator[](size_t i) const {
    ScriptLine line;
    line.kind = KindAt(i);
    if (line.kind == Kind::Keys) {
      line.frames = FramesAt(i);
      ForEachKey(i, [&line](int code) { line.keys.push_back(code); });
    } else {
      line.milliseconds = MillisecondsAt(i);
    }
    return line;
  }

  // The lines in order, each by value.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ScriptLine;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ScriptLine;
    Iterator(const Script* script, size_t i) : script_(script), i_(i) {}
    ScriptLine operator*() const { return (*script_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const Script* script_;
    size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, steps_.size()}; }

 private:
  struct Step {
    uint32_t head;   // the kind in the top 2 bits; Keys: where its codes begin in the pool
    uint32_t count;  // Keys: frames; Close: milliseconds + 1 (0: right after the frame); Inactive: ms
  };
  static constexpr uint32_t kKeysMask = (uint32_t{1} << 30) - 1;
  static constexpr int64_t kMaxCount = std::numeric_limits<uint32_t>::max();
  static constexpr size_t kKnownSets = 4096;

  static uint32_t Head(Kind kind, uint32_t keys) { return static_cast<uint32_t>(kind) << 30 | keys; }

  template <typename It>
  void AddAll(It from, It to) {
    for (; from != to; ++from) Add(*from);
  }

  // Where the set of `count` codes lies in the pool: a set met before is found among the last ones kept
  // under its hash, so a script of a few sets keeps each once, and one of ever new sets keeps no more
  // than its text (two bytes of count and one a code, against at least two a code in the text).
  uint32_t KeepKeys(const int* codes, size_t count) {
    uint32_t hash = static_cast<uint32_t>(count) * 2654435761u;
    for (size_t k = 0; k < count; ++k) hash = (hash ^ static_cast<uint32_t>(codes[k])) * 16777619u;
    uint32_t& known = known_[hash % kKnownSets];
    if (known != 0 && Equal(known - 1, codes, count)) return known - 1;
    const auto at = static_cast<uint32_t>(pool_.size());
    pool_.push_back(static_cast<uint8_t>(count));
    pool_.push_back(static_cast<uint8_t>(count >> 8));
    for (size_t k = 0; k < count; ++k) pool_.push_back(static_cast<uint8_t>(codes[k]));
    known = at + 1;
    return at;
  }
  bool Equal(uint32_t at, const int* codes, size_t count) const {
    if ((size_t{pool_[at]} | size_t{pool_[at + 1]} << 8) != count) return false;
    for (size_t k = 0; k < count; ++k) {
      if (pool_[at + 2 + k] != codes[k]) return false;
    }
    return true;
  }

  std::deque<Step> steps_;  // in blocks: growing never copies the whole script at once
  std::vector<uint8_t> pool_;
  std::array<uint32_t, kKnownSets> known_{};  // by a set's hash: where it lies in the pool, plus 1
};

}  // namespace kit
