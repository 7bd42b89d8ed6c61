// What the window says over the frame as real time goes by, apart from how it is drawn: a short notice
// (the sound switched, a picture saved) for about two seconds, the newest in place of the one before; and
// a mark in a corner, which lasts (a recording watched) or goes after a moment (the game taken over).
// Times are real milliseconds on any steady clock, never the game's ticks: a held game's notices go too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

class Notices {
 public:
  static constexpr int64_t kNoticeMs = 2000;
  static constexpr int64_t kFadingMarkMs = 3000;

  struct Shown {
    std::string notice;  // empty: none
    std::string mark;
    bool operator==(const Shown&) const = default;
  };

  // A notice from `now` on, for kNoticeMs.
  void Say(std::string text, int64_t now);
  // The corner's mark from now on, until another.
  void Mark(std::string text);
  // The corner's mark from `now` on, for kFadingMarkMs.
  void MarkFor(std::string text, int64_t now);
  // What shows at `now`.
  Shown At(int64_t now) const;

 private:
  std::string notice_;
  int64_t noticeUntil_ = 0;
  std::string mark_;
  std::optional<int64_t> markUntil_;
};

}  // namespace kit
