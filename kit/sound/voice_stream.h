// One voice's share of a long clip: a ring of about half a second of decoded frames that the decoder
// keeps full ahead of the mixer. The decoder writes and the mixer reads; they meet only through two
// atomic counters, each tagged with the play it belongs to, so neither ever waits for the other.
//
// Frames are counted by their stream index: the frames after the clip's head, counted on across the
// cycles of a loop (each cycle starts again after the head, which the mixer plays from memory).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sound/clip_source.h"

namespace kit {

class VoiceStream {
 public:
  static constexpr int64_t kCapacity = kMixRate / 2;

  explicit VoiceStream(std::shared_ptr<const ClipSource> clip);
  ~VoiceStream();
  VoiceStream(const VoiceStream&) = delete;
  VoiceStream& operator=(const VoiceStream&) = delete;

  // The game thread, as a new play starts on this voice (`play` is never 0).
  void Start(uint32_t play) { play_.store(play, std::memory_order_release); }

  // The mixer: it reads nothing before stream index `first` of `play` any more. Until the mixer says so
  // for a new play, the decoder leaves the ring alone.
  void Consumed(uint32_t play, int64_t first) {
    consumed_.store(Pack(play, first), std::memory_order_release);
  }
  // The mixer: copies `count` frames from stream index `first` (at or after what it said it consumed)
  // into `out`, with silence for frames the decoder has not reached.
  void Copy(uint32_t play, int64_t first, int count, int16_t* out) const;

  // The decoder: fills the ring as far as the mixer allows. Frames the mixer has already passed (the
  // decoder fell behind) are decoded and dropped, so the voice keeps its place in time.
  void Refill();

 private:
  static constexpr int kPlayBits = 16;
  static constexpr int kCountBits = 64 - kPlayBits;
  static uint64_t Pack(uint32_t play, int64_t count) {
    return (uint64_t{play} << kCountBits) | static_cast<uint64_t>(count);
  }
  static uint32_t PlayOf(uint64_t packed) { return static_cast<uint32_t>(packed >> kCountBits); }
  static int64_t CountOf(uint64_t packed) {
    return static_cast<int64_t>(packed & ((uint64_t{1} << kCountBits) - 1));
  }
  void Produce(int16_t* out, int count);

  std::shared_ptr<const ClipSource> clip_;
  std::vector<int16_t> ring_;
  std::atomic<uint32_t> play_{0};
  std::atomic<uint64_t> filled_{0};    // (play, stream index up to which the ring holds frames)
  std::atomic<uint64_t> consumed_{0};  // (play, stream index from which the mixer still reads)

  // The decoder's own.
  std::unique_ptr<FrameReader> reader_;
  std::vector<int16_t> dropped_;  // frames decoded after the mixer had passed them
  uint32_t served_ = 0;           // the play the ring holds
  int64_t next_ = 0;              // stream index of the next frame to decode
  int64_t cycleLeft_ = 0;         // frames of the current cycle still to come
  bool dataEnded_ = false;        // the reader has run out in this cycle: silence up to its end
};

// Plays of a voice are tagged so that stale counters are told apart; the tag wraps and skips 0.
inline uint32_t NextPlayTag(uint32_t tag) { return (tag + 1) & 0xFFFF ? (tag + 1) & 0xFFFF : 1; }

}  // namespace kit
