// The mixer's renderer side: what the audio device's thread (or a backend's clock) runs. Everything it
// needs is allocated with the mixer; a chunk copies the voices under the lock and mixes without it.
#include <algorithm>
#include <cstring>

#include "kit/sound/mixer.h"
#include "kit/sound/voice_stream.h"

namespace kit {
namespace {

constexpr int kChunkFrames = 1024;  // the most a Mix mixes from one copy of the voices
constexpr int kMaxTails = 64;

// A stopped voice's last moments: the frames it would have played next, faded to silence.
struct Tail {
  std::array<int16_t, Mixer::kFadeFrames * kMixChannels> samples{};
  int done = Mixer::kFadeFrames;  // frames already played; kFadeFrames: a free tail
};

}  // namespace

struct Mixer::Renderer {
  std::array<Voice, kMaxVoices> voices{};  // the copy the current chunk works from
  // What the renderer played last on each slot, and the frames that would follow, ready to fade out
  // should the voice stop: a tail never has to read the clip, which may be gone by then.
  struct Played {
    int64_t token = 0;
    std::array<int16_t, kFadeFrames * kMixChannels> next{};
  };
  std::array<Played, kMaxVoices> played{};
  std::array<Tail, kMaxTails> tails{};
  std::array<int32_t, kChunkFrames * kMixChannels> sum{};
  std::array<int16_t, kChunkFrames * kMixChannels> frames{};
  bool wasPaused = false;
  int fadeIn = kFadeFrames;  // frames into the fade-in after a pause; kFadeFrames: none
  // The output's gain in 1/65536, moving from `gainFrom` to `gainTo` over kFadeFrames; -1: none yet.
  int64_t gain = -1;
  int64_t gainFrom = 0;
  int64_t gainTo = 0;
  int gainDone = kFadeFrames;
};

Mixer::Mixer() : renderer_(std::make_unique<Renderer>()) {}
Mixer::~Mixer() = default;

namespace {

// The stream index of frame `t` of a voice: frames after the head, counted on across loop cycles.
int64_t StreamIndex(const ClipSource& clip, bool loop, int64_t t) {
  const int64_t length = clip.Frames();
  const int64_t head = clip.HeadFrames();
  const int64_t cycle = loop ? t / length : 0;
  const int64_t at = loop ? t % length : t;
  return cycle * (length - head) + std::max<int64_t>(at - head, 0);
}

// Copies `count` frames of a voice from its frame `t` on: the head from memory, the rest from the
// voice's ring (silence where the decoder has not been), silence after the end of a clip played once.
void CopyFrames(const ClipSource& clip, VoiceStream* stream, uint32_t play, bool loop, int64_t t, int count,
                int16_t* out) {
  const int64_t length = clip.Frames();
  const int64_t head = clip.HeadFrames();
  while (count > 0) {
    if (!loop && t >= length) {
      std::fill(out, out + int64_t{count} * kMixChannels, int16_t{0});
      return;
    }
    const int64_t at = loop ? t % length : t;
    int n = 0;
    if (at < head) {
      n = static_cast<int>(std::min<int64_t>(count, head - at));
      std::memcpy(out, clip.Head() + at * kMixChannels,
                  sizeof(int16_t) * kMixChannels * static_cast<size_t>(n));
    } else {
      n = static_cast<int>(std::min<int64_t>(count, length - at));
      if (stream) {
        stream->Copy(play, StreamIndex(clip, loop, t), n, out);
      } else {
        std::fill(out, out + int64_t{n} * kMixChannels, int16_t{0});
      }
    }
    out += int64_t{n} * kMixChannels;
    t += n;
    count -= n;
  }
}

// Starts a tail on a free slot, or on the one nearest its end when all are busy.
void StartTail(std::array<Tail, kMaxTails>& tails, const int16_t* next) {
  Tail* chosen = &tails[0];
  for (Tail& t : tails) {
    if (t.done > chosen->done) chosen = &t;
  }
  std::copy(next, next + Mixer::kFadeFrames * kMixChannels, chosen->samples.begin());
  chosen->done = 0;
}

// After a pause the voices come back in over the same few milliseconds.
void FadeIn(int& fadeIn, int32_t* sum, int frames) {
  for (int i = 0; i < frames && fadeIn < Mixer::kFadeFrames; ++i, ++fadeIn) {
    for (int c = 0; c < kMixChannels; ++c)
      sum[i * kMixChannels + c] = sum[i * kMixChannels + c] * fadeIn / Mixer::kFadeFrames;
  }
}

void AddTails(std::array<Tail, kMaxTails>& tails, int32_t* sum, int frames) {
  for (Tail& tail : tails) {
    for (int i = 0; i < frames && tail.done < Mixer::kFadeFrames; ++i, ++tail.done) {
      for (int c = 0; c < kMixChannels; ++c) {
        sum[i * kMixChannels + c] += tail.samples[tail.done * kMixChannels + c] *
                                     (Mixer::kFadeFrames - tail.done) / Mixer::kFadeFrames;
      }
    }
  }
}

}  // namespace

void Mixer::Mix(int16_t* out, int frames) {
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kChunkFrames);
    MixChunk(out + int64_t{done} * kMixChannels, n);
    done += n;
  }
  mixCalls_.fetch_add(1, std::memory_order_release);
}

// What a chunk starts from, taken under the lock: the voices (copied into the renderer), the clock
// and whether the sound is paused.
struct Mixer::ChunkStart {
  int used = 0;
  int64_t clock = 0;
  bool paused = false;
  uint64_t seq = 0;
};

Mixer::ChunkStart Mixer::StartChunk(int frames) {
  Renderer& r = *renderer_;
  std::lock_guard<std::mutex> lock(mutex_);
  std::copy(voices_.begin(), voices_.begin() + used_, r.voices.begin());
  const ChunkStart start{used_, clock_, paused_, ++snapshots_};
  if (!paused_) clock_ += frames;
  return start;
}

// Adds voice slot `slot` to the chunk's sum, and keeps what it would play next should it stop.
void Mixer::MixVoice(int slot, const ChunkStart& start, int frames) {
  Renderer& r = *renderer_;
  auto& played = r.played[slot];
  const bool sounding = slot < start.used && !start.paused && Sounding(r.voices[slot], start.clock);
  if (played.token != 0 && (!sounding || r.voices[slot].token != played.token)) {
    // Stopped, dropped for a new play, replaced, or paused: what it would have played fades out.
    StartTail(r.tails, played.next.data());
    played.token = 0;
  }
  if (!sounding) return;
  const Voice& v = r.voices[slot];
  const int64_t t = start.clock - v.start;
  if (v.stream) v.stream->Consumed(v.play, StreamIndex(*v.clip, v.loop, t));
  CopyFrames(*v.clip, v.stream, v.play, v.loop, t, frames, r.frames.data());
  for (size_t i = 0; i < static_cast<size_t>(frames) * kMixChannels; ++i) r.sum[i] += r.frames[i];
  if (!v.loop && t + frames >= v.clip->Frames()) {
    played.token = 0;  // it ends on its own, with its own last sample
    return;
  }
  played.token = v.token;
  CopyFrames(*v.clip, v.stream, v.play, v.loop, t + frames, kFadeFrames, played.next.data());
}

void Mixer::MixChunk(int16_t* out, int frames) {
  Renderer& r = *renderer_;
  const ChunkStart start = StartChunk(frames);
  if (r.wasPaused && !start.paused) r.fadeIn = 0;
  r.wasPaused = start.paused;
  const size_t samples = static_cast<size_t>(frames) * kMixChannels;
  std::fill(r.sum.begin(), r.sum.begin() + static_cast<ptrdiff_t>(samples), 0);
  for (int s = 0; s < kMaxVoices; ++s) MixVoice(s, start, frames);
  FadeIn(r.fadeIn, r.sum.data(), frames);
  AddTails(r.tails, r.sum.data(), frames);
  ApplyGain(r, frames);
  for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(std::clamp(r.sum[i], -32768, 32767));
  mixedUpTo_.store(start.seq, std::memory_order_release);
}

// The master volume on the mixed sum, before it is clipped: full volume leaves every sample as it is.
void Mixer::ApplyGain(Renderer& r, int frames) {
  const int64_t target = muted_.load(std::memory_order_relaxed) || silenced_.load(std::memory_order_relaxed)
                             ? 0
                             : int64_t{volume_.load(std::memory_order_relaxed)} * kUnityGain / 100;
  if (r.gain < 0) r.gain = r.gainTo = target;  // the first sound starts at the volume set
  if (target != r.gainTo) {
    r.gainFrom = r.gain;
    r.gainTo = target;
    r.gainDone = 0;
  }
  if (r.gainDone >= kFadeFrames && r.gain == kUnityGain) return;
  for (int i = 0; i < frames; ++i) {
    if (r.gainDone < kFadeFrames) {
      ++r.gainDone;
      r.gain = r.gainFrom + (r.gainTo - r.gainFrom) * r.gainDone / kFadeFrames;
    }
    for (int c = 0; c < kMixChannels; ++c) {
      int32_t& sample = r.sum[static_cast<size_t>(i) * kMixChannels + c];
      sample = static_cast<int32_t>(sample * r.gain / kUnityGain);
    }
  }
}

void Mixer::SetVolume(int percent) { volume_.store(std::clamp(percent, 0, 100), std::memory_order_relaxed); }
void Mixer::SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

void Mixer::ResetRenderer() {
  Renderer& r = *renderer_;
  for (auto& played : r.played) played.token = 0;
  for (Tail& tail : r.tails) tail.done = kFadeFrames;
  r.wasPaused = false;
  r.fadeIn = kFadeFrames;
  r.gain = -1;
  r.gainDone = kFadeFrames;
}

void Mixer::Advance(int64_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!paused_) clock_ += frames;
}

}  // namespace kit
