// A long clip made of counting, for the mixer's tests: frame i holds Counted(i) in both channels, the
// head in memory and the rest from a reader, as a long music file plays. A gate can hold its reader.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "kit/sound/clip_source.h"

namespace fixtures {

// Never 0, so that a gap of silence shows.
inline int16_t Counted(int64_t frame) { return static_cast<int16_t>(frame % 10007 + 1); }

// Holds whoever passes it until it is opened.
class Gate {
 public:
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  void WaitForReader() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ > 0; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

class CountedReader final : public kit::FrameReader {
 public:
  CountedReader(int64_t first, int64_t end, Gate* gate) : first_(first), end_(end), gate_(gate) {}
  void Restart() override { next_ = first_; }
  int Read(int16_t* out, int count) override {
    if (gate_) gate_->Pass();
    const int n = static_cast<int>(std::min<int64_t>(count, end_ - next_));
    for (int i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = Counted(next_ + i);
    next_ += n;
    return n;
  }

 private:
  int64_t first_;
  int64_t end_;
  Gate* gate_;
  int64_t next_ = 0;
};

class CountedClip final : public kit::ClipSource {
 public:
  CountedClip(int64_t frames, int64_t head, Gate* gate = nullptr)
      : ClipSource(Head(head), frames), gate_(gate) {}
  std::unique_ptr<kit::FrameReader> NewReader() const override {
    return std::make_unique<CountedReader>(HeadFrames(), Frames(), gate_);
  }

 private:
  static std::vector<int16_t> Head(int64_t frames) {
    std::vector<int16_t> head(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) head[2 * i] = head[2 * i + 1] = Counted(i);
    return head;
  }
  Gate* gate_;
};

}  // namespace fixtures
