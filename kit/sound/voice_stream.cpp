#include "kit/sound/voice_stream.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {
constexpr int kBatch = 4096;  // frames decoded between two reports to the mixer
}  // namespace

VoiceStream::VoiceStream(std::shared_ptr<const ClipSource> clip)
    : clip_(std::move(clip)), ring_(static_cast<size_t>(kCapacity) * kMixChannels) {}

VoiceStream::~VoiceStream() = default;

void VoiceStream::Copy(uint32_t play, int64_t first, int count, int16_t* out) const {
  const uint64_t filled = filled_.load(std::memory_order_acquire);
  const int64_t available =
      PlayOf(filled) == play ? std::clamp<int64_t>(CountOf(filled) - first, 0, count) : 0;
  for (int64_t done = 0; done < available;) {
    const int64_t at = (first + done) % kCapacity;
    const int64_t n = std::min(available - done, kCapacity - at);
    std::memcpy(out + done * kMixChannels, ring_.data() + at * kMixChannels,
                sizeof(int16_t) * kMixChannels * static_cast<size_t>(n));
    done += n;
  }
  std::fill(out + available * kMixChannels, out + int64_t{count} * kMixChannels, int16_t{0});
}

// The next `count` frames of the clip after its head, cycle after cycle, into `out`.
void VoiceStream::Produce(int16_t* out, int count) {
  const int64_t cycle = clip_->Frames() - clip_->HeadFrames();
  while (count > 0) {
    if (cycleLeft_ == 0) {
      if (reader_) reader_->Restart();
      cycleLeft_ = cycle;
      dataEnded_ = !reader_;
    }
    const int want = static_cast<int>(std::min<int64_t>(count, cycleLeft_));
    int got = dataEnded_ ? 0 : reader_->Read(out, want);
    if (got <= 0) {
      dataEnded_ = true;
      got = want;
      std::fill(out, out + int64_t{got} * kMixChannels, int16_t{0});
    }
    out += int64_t{got} * kMixChannels;
    count -= got;
    cycleLeft_ -= got;
    next_ += got;
  }
}

void VoiceStream::Refill() {
  const uint32_t play = play_.load(std::memory_order_acquire);
  const uint64_t consumed = consumed_.load(std::memory_order_acquire);
  if (play == 0 || PlayOf(consumed) != play) return;   // the mixer has not taken this play up yet
  if (clip_->Frames() <= clip_->HeadFrames()) return;  // nothing after the head
  const int64_t from = CountOf(consumed);
  if (served_ != play) {
    if (!reader_) reader_ = clip_->NewReader();
    served_ = play;
    // A play taken up late (a clip that came while its voice looped) starts at the cycle the mixer is
    // in: every cycle decodes the same frames, so the ones before it need not be decoded to be dropped.
    const int64_t cycle = clip_->Frames() - clip_->HeadFrames();
    next_ = from / cycle * cycle;
    cycleLeft_ = 0;  // Produce restarts the reader at the cycle's first frame
    filled_.store(Pack(play, next_), std::memory_order_release);
  }
  // Everything up to one ring ahead of the mixer's place may be written: the mixer reads nothing
  // before it, and the slots after it hold frames it has finished with.
  const int64_t limit = from + kCapacity;
  while (next_ < limit) {
    if (next_ < from) {
      const int n = static_cast<int>(std::min<int64_t>(from - next_, kBatch));
      dropped_.resize(static_cast<size_t>(kBatch) * kMixChannels);
      Produce(dropped_.data(), n);
    } else {
      const int64_t at = next_ % kCapacity;
      const int n = static_cast<int>(std::min({limit - next_, kCapacity - at, int64_t{kBatch}}));
      Produce(ring_.data() + at * kMixChannels, n);
    }
    filled_.store(Pack(play, next_), std::memory_order_release);
  }
}

}  // namespace kit
