/*
 * Plays sound clips by moving voices through their samples and adding them into one output buffer.
 * Play marks a voice active at position 0 and hands out a token; Mix and Advance then move active
 * voices on through the same Step, so playing to a device and merely passing time end voices at
 * the same frame. Clip ids are indices into clips_, and each public Mixer method holds mutex_ for
 * its whole run, reads of clip samples included.
 */
#include "kit/mixer.h"

#include <algorithm>
#include <cstring>

namespace kit {

// With 100 stored frames, a read of 20 from position 90 copies 10 and zeroes 10. From position 120
// the difference is negative and clamps to 0, so the copy is skipped and the output is all
// silence.
void MemoryClip::Read(int64_t position, int16_t* out, int count) {
  const int64_t stored = static_cast<int64_t>(samples_.size()) / kMixChannels;
  const int64_t available = std::clamp<int64_t>(stored - position, 0, count);
  if (available > 0) {
    std::memcpy(out, samples_.data() + position * kMixChannels, sizeof(int16_t) * kMixChannels * available);
  }
  std::fill(out + available * kMixChannels, out + static_cast<int64_t>(count) * kMixChannels, int16_t{0});
}

int Mixer::AddClip(std::shared_ptr<ClipSource> source, int voices) {
  std::lock_guard<std::mutex> lock(mutex_);
  clips_.push_back(Clip{std::move(source), std::vector<Voice>(std::max(voices, 1))});
  return static_cast<int>(clips_.size()) - 1;
}

void Mixer::ReplaceClip(int id, std::shared_ptr<ClipSource> source, int voices) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < 0 || id >= static_cast<int>(clips_.size())) return;
  // The new voices start with token 0, so a token handed out for the old clip is no longer found
  // and counts as ended.
  clips_[id] = Clip{std::move(source), std::vector<Voice>(std::max(voices, 1))};
}

int64_t Mixer::Play(int id, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < 0 || id >= static_cast<int>(clips_.size()) || !clips_[id].source) return -1;
  auto& voices = clips_[id].voices;
  // A free voice, or else the one that started first (the smallest token).
  auto chosen = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.active; });
  // Taking over a busy voice gives it a new token, so whoever holds the old one sees that play as
  // ended.
  if (chosen == voices.end()) {
    chosen = std::min_element(voices.begin(), voices.end(),
                              [](const Voice& a, const Voice& b) { return a.token < b.token; });
  }
  *chosen = Voice{true, loop, 0, nextToken_++};
  // A clip without samples has already ended.
  if (clips_[id].source->Frames() <= 0) chosen->active = false;
  return chosen->token;
}

void Mixer::Stop(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < 0 || id >= static_cast<int>(clips_.size())) return;
  for (auto& v : clips_[id].voices) v.active = false;
}

bool Mixer::IsPlaying(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < 0 || id >= static_cast<int>(clips_.size())) return false;
  const auto& voices = clips_[id].voices;
  return std::any_of(voices.begin(), voices.end(), [](const Voice& v) { return v.active; });
}

// The caller must already hold mutex_, which is not recursive: locking here again would deadlock.
const Mixer::Voice* Mixer::FindVoice(int64_t token) const {
  for (const auto& clip : clips_) {
    for (const auto& v : clip.voices) {
      if (v.token == token) return &v;
    }
  }
  return nullptr;
}

bool Mixer::VoiceActive(int64_t voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Voice* v = FindVoice(voice);
  return v && v->active;
}

int64_t Mixer::VoiceRemaining(int64_t voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& clip : clips_) {
    for (const auto& v : clip.voices) {
      if (v.token != voice) continue;
      if (!v.active) return 0;
      if (v.loop) return -1;
      return clip.source->Frames() - v.position;
    }
  }
  return 0;
}

void Mixer::Mix(int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fill(out, out + static_cast<size_t>(frames) * kMixChannels, int16_t{0});
  if (!paused_) Step(out, frames);
}

void Mixer::Advance(int64_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!paused_) Step(nullptr, frames);
}

// Moves every active voice on by `frames`, adding its samples into `out` when there is one.
void Mixer::Step(int16_t* out, int64_t frames) {
  // Sums are kept in 32 bits and clamped once at the end: 30000 + 10000 gives 32767 instead of
  // wrapping.
  std::vector<int32_t> sum;
  if (out) sum.assign(static_cast<size_t>(frames) * kMixChannels, 0);
  for (auto& clip : clips_) {
    const int64_t length = clip.source ? clip.source->Frames() : 0;
    for (auto& v : clip.voices) {
      if (!v.active) continue;
      int64_t done = 0;
      // Each pass runs to the clip's end or the request's. A looped clip of 100 frames at position
      // 90, asked for 250, goes 10, 100, 100, 40 and stops at position 40.
      while (done < frames && v.active) {
        const int64_t n = std::min(frames - done, length - v.position);
        if (out && n > 0) {
          scratch_.resize(static_cast<size_t>(n) * kMixChannels);
          clip.source->Read(v.position, scratch_.data(), static_cast<int>(n));
          for (int64_t i = 0; i < n * kMixChannels; ++i) sum[(done * kMixChannels) + i] += scratch_[i];
        }
        v.position += n;
        done += n;
        if (v.position >= length) {
          // Without the length test an empty looped clip would never advance `done`, and the loop
          // would not end.
          if (v.loop && length > 0) {
            v.position = 0;
          } else {
            v.active = false;
          }
        }
      }
    }
  }
  if (out) {
    for (size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
  }
}

void Mixer::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = paused;
}

bool Mixer::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

void Mixer::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Ids start again from 0, but nextToken_ runs on, so an old token cannot match a later voice.
  clips_.clear();
}

}  // namespace kit
