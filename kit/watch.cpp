// The watch's requests, kept until the backend's next message pump acts on them, and what the controls
// show, from the backend that watches and the seek under way.
#include "kit/watch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "kit/backend.h"
#include "kit/rewind.h"
#include "kit/seek.h"
#include "kit/warn.h"

namespace kit {
namespace {

constexpr int kSpeeds[] = {25, 50, 100, 200, 400, 800};

struct Requests {
  std::optional<int64_t> seek;
  bool cancel = false;
  bool step = false;
  int speed = 100;
};

Requests& R() {
  static Requests requests;
  return requests;
}

bool Watched() {
  const Backend* backend = OpenBackend();
  return backend && backend->Watched();
}

}  // namespace

WatchView CurrentWatch() {
  WatchView view;
  const Backend* backend = OpenBackend();
  view.watching = backend && backend->Watched();
  view.frame = CurrentFrame();
  view.speedPercent = WatchSpeed();
  if (!view.watching) return view;
  view.length = backend->WatchLength();
  view.paused = backend->WatchPaused();
  view.seeking = SeekingQuietly();
  view.target = SoughtFrame();
  return view;
}

void RequestSeek(int64_t frame) { R().seek = frame; }

void RequestSpeed(int percent) {
  if (std::find(std::begin(kSpeeds), std::end(kSpeeds), percent) == std::end(kSpeeds)) {
    WarnOnce("speed:" + std::to_string(percent),
             "no speed of " + std::to_string(percent) + " %: the speeds are 25, 50, 100, 200, 400 and 800 %");
    return;
  }
  R().speed = percent;
}

void RequestFrameStep() { R().step = true; }

void CancelSeek() { R().cancel = true; }

void ResetWatch() { R() = Requests{}; }

int NextSpeed(int percent, int step) {
  const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), percent);
  if (at == std::end(kSpeeds)) return 100;
  const auto index = std::clamp<ptrdiff_t>(at - std::begin(kSpeeds) + step, 0, std::size(kSpeeds) - 1);
  return kSpeeds[index];
}

void RequestSeekBy(int64_t frames) {
  const int64_t from = R().seek ? *R().seek : SeekingQuietly() ? SoughtFrame() : CurrentFrame();
  R().seek = std::max<int64_t>(from, 0) + frames;
}

int WatchSpeed() { return Watched() ? R().speed : 100; }

bool SkippedForSpeed(int64_t frame, int64_t sought) {
  const int every = WatchSpeed() / 100;
  return every > 1 && frame != sought && frame % every != every - 1;
}

bool WatchRequestWaiting() { return Watched() && (R().seek || R().cancel || R().step); }

bool FrameStepWaiting() { return Watched() && R().step; }

void FrameStepDone() { R().step = false; }

// A seek goes to a frame of the recording: never before its first, nor past its last (which would end
// the watching). A seek to the frame shown has nothing to do.
void ActOnWatchRequests() {
  Requests& r = R();
  const Backend* backend = OpenBackend();
  if (!backend || !backend->Watched()) {
    r.seek.reset();
    r.cancel = r.step = false;
    return;
  }
  if (r.cancel) {
    r.cancel = false;
    if (SeekingQuietly()) SeekToFrame(CurrentFrame() + 1);
  }
  if (!r.seek) return;
  const int64_t last = std::max<int64_t>(backend->WatchLength() - 1, 0);
  const int64_t frame = std::clamp<int64_t>(*r.seek, 0, last);
  r.seek.reset();
  if (frame == CurrentFrame() && !SeekingQuietly()) return;
  if (frame <= CurrentFrame()) {
    // Back, the game starts again: what the program writes of it (the recording of a take-over, the
    // trace) is cut back to the frame sought first, as a rewind cuts it; where it cannot be, no seek back.
    const RewindView rewind = CurrentRewind();
    if (rewind.off) {
      WarnOnce("seek back", std::string("seeking back is off: ") + rewind.whyOff);
      OpenBackend()->SeekBackRefused();
      return;
    }
    CutForRewind(CurrentFrame(), frame);
  }
  SeekToFrame(frame);
}

}  // namespace kit
