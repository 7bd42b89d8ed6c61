// The kit's mixer: clips with a fixed number of voices, mixed into 44.1 kHz interleaved stereo int16.
// Plain code with no device in it, used from three places:
// - the game thread plays, stops and asks about clips;
// - the renderer pulls the sound: the audio device's thread calls Mix, the headless backend calls Mix
//   or Advance by virtual time, and without a device the window backend calls Advance by the clock;
// - the decoder calls Refill to decode long clips ahead of need: a thread of its own beside an audio
//   device, or the renderer's own thread between two Mix calls (headless, or a build without threads).
// Mix only mixes what is already decoded: it reads no file, decodes nothing, allocates and frees
// nothing, and shares with the game thread one lock held for a few fixed, tiny steps.
//
// Time: the mixer clock counts the frames rendered while not paused. A voice plays frame (clock -
// start) of its clip, so whether it still plays follows from the clock alone, whatever the decoder
// did. Stops fade out over kFadeFrames (about 5 ms) in a tail of their own, apart from the voices.
// A backend may give the game a clock of its own (UseGameClock): what the game asks (which voice is
// free, whether a clip plays, how long a voice has left) is then answered by that clock, which the
// game's time moves, whatever the device happened to render.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/sound/clip_source.h"

namespace kit {

class VoiceStream;

class Mixer {
 public:
  static constexpr int kMaxVoices = 256;   // over all clips
  static constexpr int kFadeFrames = 220;  // 5 ms: how long a stopped voice takes to fall silent

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- The game thread ---
  // Adds a clip with `voices` voices (at least 1); returns its id, or -1 when the mixer has no voices
  // left for it.
  int AddClip(std::shared_ptr<ClipSource> source, int voices);
  // Replaces clip `id`, stopping its voices; false when the mixer has no voices left for it.
  bool ReplaceClip(int id, std::shared_ptr<ClipSource> source, int voices);
  // Gives clip `id` its sound at last, without touching its plays: every voice keeps its play, its loop
  // and its place in time, and sounds `source` from where that place is on. The page's music arrives
  // this way while the game runs, in place of the silence that stood for it. False for a bad id.
  bool Arrive(int id, std::shared_ptr<ClipSource> source);
  // Starts the clip from its beginning on a free voice (or the voice that started first when all are
  // busy). Returns the voice's token, or -1 for a bad id.
  int64_t Play(int id, bool loop);
  void Stop(int id);
  void StopAll();
  bool IsPlaying(int id) const;
  bool VoiceActive(int64_t voice) const;
  // Frames until `voice` ends on its own: 0 when it has ended, -1 when it loops.
  int64_t VoiceRemaining(int64_t voice) const;
  void SetPaused(bool paused);
  bool Paused() const;
  // The master volume of what comes out, 0 to 100 percent of each sample, and the mute; a change comes in
  // over kFadeFrames. Only the samples change: the clocks, the voices and every answer stay as they are.
  void SetVolume(int percent);
  void SetMuted(bool muted);
  bool Muted() const { return muted_.load(std::memory_order_relaxed); }
  // Silent while a recording is watched at another speed than its own, apart from the player's mute.
  void SetSilenced(bool silenced) { silenced_.store(silenced, std::memory_order_relaxed); }
  // Every voice that plays goes to where the game clock has it: after the game has played on faster or
  // slower than the sound (a seek, a speed), the sound is where the game is. A long clip's ring starts
  // afresh and its decoder catches up to that place. Only with a game clock.
  void CatchUpWithGame();
  // From now on the game's questions are answered by the game clock, which only MoveGameClock moves.
  void UseGameClock();
  void MoveGameClock(int64_t frames);
  // Drops every clip and voice and the game clock, and sets the volume back to full. Only while nothing
  // renders or decodes.
  void Clear();
  // The game starts again with the same clips: every voice stops (fading out as a stop does) and the
  // game clock goes back to 0. The clips, the volume and the mute stay.
  void Restart();

  // --- The renderer (one thread at a time) ---
  // Produces `frames` frames. While paused the voices hold their place and the sound fades out; it
  // fades in again when the pause ends.
  void Mix(int16_t* out, int frames);
  // Moves time on by `frames` frames as Mix does, without producing samples.
  void Advance(int64_t frames);
  // How many Mix calls have returned: something that waits for a fade to be heard counts them.
  int64_t MixCalls() const { return mixCalls_.load(std::memory_order_acquire); }

  // --- The decoder (one thread at a time) ---
  // Decodes ahead for every voice of a long clip, as far as its ring allows.
  void Refill();

 private:
  // A voice as the game thread leaves it; the renderer works from a copy taken at each chunk.
  struct Voice {
    const ClipSource* clip = nullptr;  // kept alive by clips_ or retired_ while a copy may point at it
    VoiceStream* stream = nullptr;     // its ring, for a long clip
    int owner = -1;                    // the clip id, -1 for a free slot
    int64_t token = 0;                 // the play on this voice, 0 before the first
    int64_t start = 0;                 // the clock at the play's first frame
    int64_t gameStart = 0;             // the game clock then
    uint32_t play = 0;                 // the stream's tag for this play
    bool loop = false;
    bool stopped = true;
  };
  struct Clip {
    std::shared_ptr<ClipSource> source;
    std::vector<std::shared_ptr<VoiceStream>> streams;
    std::vector<int> voices;  // slots in voices_
  };
  // A replaced clip, kept until no Mix that may still point at it is running.
  struct Retired {
    Clip clip;
    uint64_t seq;
  };
  struct Renderer;

  bool Sounding(const Voice& v, int64_t clock) const;
  // Whether the game hears `v` play: by the game clock when there is one.
  bool SoundingForGame(const Voice& v) const;
  const Voice* FindVoice(int64_t token) const;
  bool Attach(int id, Clip& clip, std::shared_ptr<ClipSource> source, int voices);
  void Collect();
  struct ChunkStart;
  ChunkStart StartChunk(int frames);
  void MixVoice(int slot, const ChunkStart& start, int frames);
  void MixChunk(int16_t* out, int frames);
  static constexpr int64_t kUnityGain = 65536;
  void ApplyGain(Renderer& r, int frames);
  void ResetRenderer();

  // Under mutex_.
  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  std::array<std::shared_ptr<VoiceStream>, kMaxVoices> streams_{};
  int used_ = 0;  // slots in use are all below this
  int64_t clock_ = 0;
  bool gameClocked_ = false;
  int64_t gameClock_ = 0;
  bool paused_ = false;
  uint64_t snapshots_ = 0;
  uint32_t playTag_ = 0;
  int64_t nextToken_ = 1;

  // The game thread's own.
  std::vector<Clip> clips_;
  std::vector<Retired> retired_;

  std::atomic<int> volume_{100};
  std::atomic<bool> muted_{false};
  std::atomic<bool> silenced_{false};

  std::atomic<uint64_t> mixedUpTo_{0};  // the snapshot number of the last Mix chunk that returned
  std::atomic<int64_t> mixCalls_{0};
  std::unique_ptr<Renderer> renderer_;

  std::mutex refillMutex_;
  std::array<std::shared_ptr<VoiceStream>, kMaxVoices> refilling_{};
};

}  // namespace kit
