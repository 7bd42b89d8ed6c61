// The kit's mixer: clips with a fixed number of voices, mixed into 44.1 kHz interleaved stereo int16.
// Plain code with no device in it: the window backend feeds an audio device from Mix, the headless
// backend pulls it by virtual time, and without a device the window backend pulls it by the clock.
// Thread-safe: the audio callback may call Mix while the game thread plays and stops clips.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// A clip's samples at the mixer's rate and format. The length is known at load; the samples may be
// decoded ahead of need as the clip plays.
class ClipSource {
 public:
  virtual ~ClipSource() = default;
  virtual int64_t Frames() const = 0;
  // Copies `count` frames from frame `position` on (position + count <= Frames()) into `out`.
  virtual void Read(int64_t position, int16_t* out, int count) = 0;
};

// A clip held whole in memory. It may be declared longer than its samples (a file whose stream ends
// before its stated length): the rest plays as silence, so the clip still lasts as long as it says.
class MemoryClip final : public ClipSource {
 public:
  explicit MemoryClip(std::vector<int16_t> samples, int64_t frames = -1)
      : samples_(std::move(samples)),
        frames_(frames >= 0 ? frames : static_cast<int64_t>(samples_.size()) / kMixChannels) {}
  int64_t Frames() const override { return frames_; }
  void Read(int64_t position, int16_t* out, int count) override;

 private:
  std::vector<int16_t> samples_;
  int64_t frames_;
};

class Mixer {
 public:
  // Adds a clip with `voices` voices (at least 1); returns its id.
  int AddClip(std::shared_ptr<ClipSource> source, int voices);
  // Replaces clip `id`, stopping its voices.
  void ReplaceClip(int id, std::shared_ptr<ClipSource> source, int voices);
  // Starts the clip from its beginning on a free voice (or the voice that started first when all are
  // busy). Returns the voice's token, or -1 for a bad id.
  int64_t Play(int id, bool loop);
  void Stop(int id);
  bool IsPlaying(int id) const;
  bool VoiceActive(int64_t voice) const;
  // Frames until `voice` ends on its own: 0 when it has ended, -1 when it loops.
  int64_t VoiceRemaining(int64_t voice) const;

  // Produces `frames` frames (silence while paused, without moving any voice).
  void Mix(int16_t* out, int frames);
  // Moves time on by `frames` frames as Mix does, without producing samples.
  void Advance(int64_t frames);
  void SetPaused(bool paused);
  bool Paused() const;
  // Drops every clip and voice.
  void Clear();

 private:
  struct Voice {
    bool active = false;
    bool loop = false;
    int64_t position = 0;
    int64_t token = 0;
  };
  struct Clip {
    std::shared_ptr<ClipSource> source;
    std::vector<Voice> voices;
  };
  const Voice* FindVoice(int64_t token) const;
  void Step(int16_t* out, int64_t frames);

  mutable std::mutex mutex_;
  std::vector<Clip> clips_;
  int64_t nextToken_ = 1;
  bool paused_ = false;
  std::vector<int16_t> scratch_;
};

}  // namespace kit
