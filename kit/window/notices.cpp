/*
 * Keeps a notice and a mark with their end times and no timer: At compares the caller's clock with
 * them, so a notice said at 5000 is gone at 7000.
 */
#include "kit/window/notices.h"

#include <utility>

namespace kit {

void Notices::Say(std::string text, int64_t now) {
  notice_ = std::move(text);
  noticeUntil_ = now + kNoticeMs;
}

void Notices::Mark(std::string text) {
  mark_ = std::move(text);
  markUntil_.reset();
}

void Notices::MarkFor(std::string text, int64_t now) {
  mark_ = std::move(text);
  markUntil_ = now + kFadingMarkMs;
}

Notices::Shown Notices::At(int64_t now) const {
  Shown shown;
  if (now < noticeUntil_) shown.notice = notice_;
  if (!markUntil_ || now < *markUntil_) shown.mark = mark_;
  return shown;
}

}  // namespace kit
