// What the mixer plays: a clip at the mixer's rate and format (44.1 kHz interleaved stereo int16).
// A short clip is held whole; a long one keeps only its first moments in memory and gives each voice
// that plays it a reader for the rest, so memory does not grow with the length of the music.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// Hands out a long clip's frames in order, from the end of its head on. One reader serves one voice and
// is used by one thread at a time (whoever refills the mixer's streams).
class FrameReader {
 public:
  virtual ~FrameReader() = default;
  // Goes (back) to the first frame after the head; called before the first Read.
  virtual void Restart() = 0;
  // Writes up to `count` of the next frames into `out` and returns how many. 0 once the data has run
  // out: a stream that ends before its stated length plays on as silence.
  virtual int Read(int16_t* out, int count) = 0;
};

class ClipSource {
 public:
  // `head` holds the first frames; the clip lasts `frames` frames (-1: as long as the head). A clip
  // without a reader plays silence after its head, so a file whose stream ends before its stated
  // length still lasts as long as it says.
  explicit ClipSource(std::vector<int16_t> head, int64_t frames = -1)
      : head_(std::move(head)),
        frames_(frames >= 0 ? frames : static_cast<int64_t>(head_.size()) / kMixChannels) {
    head_.resize(static_cast<size_t>(std::min(HeadFrames(), frames_)) * kMixChannels);
  }
  virtual ~ClipSource() = default;
  ClipSource(const ClipSource&) = delete;
  ClipSource& operator=(const ClipSource&) = delete;

  int64_t Frames() const { return frames_; }
  int64_t HeadFrames() const { return static_cast<int64_t>(head_.size()) / kMixChannels; }
  const int16_t* Head() const { return head_.data(); }
  // A reader of the frames after the head, for one voice; null when the head is all there is.
  virtual std::unique_ptr<FrameReader> NewReader() const { return nullptr; }

 private:
  std::vector<int16_t> head_;
  int64_t frames_;
};

}  // namespace kit
