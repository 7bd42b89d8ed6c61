// The mixer's game-thread side: clips, voices and what the game asks of them. The decoder's Refill is
// here too; the renderer's side is in mixer_render.cpp.
#include "kit/sound/mixer.h"

#include <algorithm>

#include "kit/sound/voice_stream.h"

namespace kit {

bool Mixer::Sounding(const Voice& v, int64_t clock) const {
  return v.token != 0 && !v.stopped && (v.loop || clock - v.start < v.clip->Frames());
}

bool Mixer::SoundingForGame(const Voice& v) const {
  if (!gameClocked_) return Sounding(v, clock_);
  return v.token != 0 && !v.stopped && (v.loop || gameClock_ - v.gameStart < v.clip->Frames());
}

// Gives clip `id` `voices` free slots of the pool, with a ring each when the clip is long. The rings
// are made before the lock is taken. False when the pool has too few free slots.
bool Mixer::Attach(int id, Clip& clip, std::shared_ptr<ClipSource> source, int voices) {
  voices = std::max(voices, 1);
  std::vector<std::shared_ptr<VoiceStream>> streams;
  if (source->HeadFrames() < source->Frames()) {
    for (int i = 0; i < voices; ++i) streams.push_back(std::make_shared<VoiceStream>(source));
  }
  std::vector<int> slots;
  slots.reserve(static_cast<size_t>(voices));
  std::lock_guard<std::mutex> lock(mutex_);
  for (int s = 0; s < kMaxVoices && static_cast<int>(slots.size()) < voices; ++s) {
    if (voices_[s].owner < 0) slots.push_back(s);
  }
  if (static_cast<int>(slots.size()) < voices) return false;
  for (int i = 0; i < voices; ++i) {
    const int s = slots[i];
    voices_[s] = Voice{};
    voices_[s].clip = source.get();
    voices_[s].owner = id;
    if (!streams.empty()) {
      voices_[s].stream = streams[i].get();
      streams_[s] = streams[i];
    }
    used_ = std::max(used_, s + 1);
  }
  clip = Clip{std::move(source), std::move(streams), std::move(slots)};
  return true;
}

int Mixer::AddClip(std::shared_ptr<ClipSource> source, int voices) {
  Collect();
  if (!source) return -1;
  const int id = static_cast<int>(clips_.size());
  Clip clip;
  if (!Attach(id, clip, std::move(source), voices)) return -1;
  clips_.push_back(std::move(clip));
  return id;
}

bool Mixer::ReplaceClip(int id, std::shared_ptr<ClipSource> source, int voices) {
  if (id < 0 || id >= static_cast<int>(clips_.size()) || !source) return false;
  Retired old{std::move(clips_[id]), 0};
  clips_[id] = Clip{};
  {
    // Freed slots stop sounding at once; the renderer fades out what they were playing.
    std::lock_guard<std::mutex> lock(mutex_);
    for (int s : old.clip.voices) {
      voices_[s] = Voice{};
      streams_[s].reset();  // old.clip still holds the stream
    }
    old.seq = snapshots_;
  }
  retired_.push_back(std::move(old));
  const bool attached = Attach(id, clips_[id], std::move(source), voices);
  Collect();
  return attached;
}

bool Mixer::Arrive(int id, std::shared_ptr<ClipSource> source) {
  if (id < 0 || id >= static_cast<int>(clips_.size()) || !clips_[id].source || !source) return false;
  Clip& clip = clips_[id];
  std::vector<std::shared_ptr<VoiceStream>> streams;
  if (source->HeadFrames() < source->Frames()) {
    for (size_t i = 0; i < clip.voices.size(); ++i) streams.push_back(std::make_shared<VoiceStream>(source));
  }
  Retired old{Clip{std::move(clip.source), std::move(clip.streams), clip.voices}, 0};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < clip.voices.size(); ++i) {
      Voice& v = voices_[clip.voices[i]];
      v.clip = source.get();
      v.stream = streams.empty() ? nullptr : streams[i].get();
      streams_[clip.voices[i]] = streams.empty() ? nullptr : streams[i];
      if (v.stream && v.token != 0) {
        // The ring starts this play afresh, at the place the voice has reached.
        playTag_ = NextPlayTag(playTag_);
        v.play = playTag_;
        v.stream->Start(v.play);
      }
    }
    old.seq = snapshots_;
  }
  clip.source = std::move(source);
  clip.streams = std::move(streams);
  retired_.push_back(std::move(old));
  Collect();
  return true;
}

// Frees the replaced clips that no running Mix can still point at: those retired before the snapshot
// of the last chunk that returned. Runs on the game thread, so the audio thread never frees anything.
void Mixer::Collect() {
  if (retired_.empty()) return;
  const uint64_t mixed = mixedUpTo_.load(std::memory_order_acquire);
  uint64_t safe = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A Mix in progress holds the snapshot numbered snapshots_ (when mixed < snapshots_).
    safe = mixed == snapshots_ ? snapshots_ : mixed;
  }
  // Freed outside the lock: closing a decoder takes longer than the renderer may wait.
  std::erase_if(retired_, [safe](const Retired& r) { return r.seq <= safe; });
}

int64_t Mixer::Play(int id, bool loop) {
  if (id < 0 || id >= static_cast<int>(clips_.size()) || !clips_[id].source) return -1;
  Collect();
  const std::vector<int>& slots = clips_[id].voices;
  std::lock_guard<std::mutex> lock(mutex_);
  // A free voice, or else the one that started first (the smallest token).
  int chosen = -1;
  for (int s : slots) {
    if (!SoundingForGame(voices_[s])) {
      chosen = s;
      break;
    }
    if (chosen < 0 || voices_[s].token < voices_[chosen].token) chosen = s;
  }
  Voice& v = voices_[chosen];
  v.token = nextToken_++;
  v.start = clock_;
  v.gameStart = gameClock_;
  v.loop = loop;
  // A clip without samples has already ended.
  v.stopped = v.clip->Frames() <= 0;
  if (v.stream) {
    playTag_ = NextPlayTag(playTag_);
    v.play = playTag_;
    v.stream->Start(v.play);
  }
  return v.token;
}

void Mixer::Stop(int id) {
  if (id < 0 || id >= static_cast<int>(clips_.size())) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (int s : clips_[id].voices) voices_[s].stopped = true;
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int s = 0; s < used_; ++s) voices_[s].stopped = true;
}

bool Mixer::IsPlaying(int id) const {
  if (id < 0 || id >= static_cast<int>(clips_.size())) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& slots = clips_[id].voices;
  return std::any_of(slots.begin(), slots.end(), [this](int s) { return SoundingForGame(voices_[s]); });
}

const Mixer::Voice* Mixer::FindVoice(int64_t token) const {
  for (int s = 0; s < used_; ++s) {
    if (voices_[s].token == token && voices_[s].owner >= 0) return &voices_[s];
  }
  return nullptr;
}

bool Mixer::VoiceActive(int64_t voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Voice* v = FindVoice(voice);
  return v && SoundingForGame(*v);
}

int64_t Mixer::VoiceRemaining(int64_t voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Voice* v = FindVoice(voice);
  if (!v || !SoundingForGame(*v)) return 0;
  if (v->loop) return -1;
  return v->clip->Frames() - (gameClocked_ ? gameClock_ - v->gameStart : clock_ - v->start);
}

void Mixer::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = paused;
}

bool Mixer::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

void Mixer::UseGameClock() {
  std::lock_guard<std::mutex> lock(mutex_);
  gameClocked_ = true;
}

void Mixer::MoveGameClock(int64_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  gameClock_ += frames;
}

void Mixer::CatchUpWithGame() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!gameClocked_) return;
  for (int s = 0; s < used_; ++s) {
    Voice& v = voices_[s];
    if (v.owner < 0 || v.token == 0 || v.stopped) continue;
    const int64_t start = clock_ - (gameClock_ - v.gameStart);
    if (start == v.start) continue;
    v.start = start;
    if (v.stream) {
      playTag_ = NextPlayTag(playTag_);
      v.play = playTag_;
      v.stream->Start(v.play);
    }
  }
}

void Mixer::Restart() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int s = 0; s < used_; ++s) voices_[s].stopped = true;
  gameClock_ = 0;
}

void Mixer::Clear() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.fill(Voice{});
    for (auto& s : streams_) s.reset();
    used_ = 0;
    paused_ = false;
    gameClocked_ = false;
    gameClock_ = 0;
  }
  clips_.clear();
  retired_.clear();
  volume_.store(100, std::memory_order_relaxed);
  muted_.store(false, std::memory_order_relaxed);
  silenced_.store(false, std::memory_order_relaxed);
  ResetRenderer();
}

void Mixer::Refill() {
  std::lock_guard<std::mutex> refilling(refillMutex_);
  int count = 0;
  {
    // Copies of the pointers only: no allocation under the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    count = used_;
    std::copy(streams_.begin(), streams_.begin() + count, refilling_.begin());
  }
  for (int s = 0; s < count; ++s) {
    if (refilling_[s]) refilling_[s]->Refill();
  }
  // A stream whose clip was replaced meanwhile is freed here, by the decoder.
  for (int s = 0; s < count; ++s) refilling_[s].reset();
}

}  // namespace kit
