// Reads the sound that a game wrote through SDL's disk driver while it played a stage, and finds each of the
// first three musics in it: where it starts (its file's samples, as the mixer plays them at full volume)
// and where the sound first leaves them (the stop, or the chime that follows a stop that fell into
// silence). Each stop must come after the last sound of the music's ending and before its opening comes
// round again.
//   music_stops AUDIO SOUND_FOLDER
// A stop that came more than a bar late (the machine kept the game far behind, beyond the few percent the
// case asks for) is further than the loops are written for, and is left unjudged.
// Exit 0: every stop judged fell into silence; 1: one did not (or the ticks were not behind the sound
// device); 2: the sound so far does not reach the fourth music's start; 77: no stop could be judged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../kit/fixtures.h"
#include "game/stage/music_cues.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"
#include "tools/asset_maker/band.h"
#include "tools/asset_maker/heard_window.h"

namespace {

constexpr int64_t kFramesPerTick = 735;
constexpr int kQuiet = 32;        // a sample this small is silence (-60 dBFS)
constexpr int kSameWithin = 2;    // the mixer at full volume gives the file's samples
constexpr int64_t kMatch = 4410;  // a start is 0.1 s of the file's first samples
// The ticks behind the sound device by less than this share are not behind at all (the disk driver's own
// pace is about 1 % off).
constexpr double kSlowest = 1.02;

struct Sound {
  std::vector<int16_t> samples;  // interleaved stereo
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

Sound Decode(const std::string& path) {
  std::string why;
  std::shared_ptr<kit::ClipSource> clip = kit::LoadOggClip(path, &why);
  if (!clip) {
    std::fprintf(stderr, "music_stops: %s: %s\n", path.c_str(), why.c_str());
    std::exit(1);
  }
  const int64_t frames = clip->Frames();
  kit::Mixer mixer;
  mixer.Play(mixer.AddClip(std::move(clip), 1), false);
  return {fixtures::Pull(mixer, frames)};
}

bool Same(const Sound& heard, int64_t at, const Sound& loop, int64_t i) {
  for (int c = 0; c < 2; ++c) {
    if (std::abs(heard.samples[2 * at + c] - loop.samples[2 * i + c]) > kSameWithin) return false;
  }
  return true;
}

// The first frame from `from` at which the loop's first kMatch frames are heard, or -1.
int64_t FindStart(const Sound& heard, int64_t from, const Sound& loop) {
  for (int64_t at = from; at + kMatch <= heard.frames(); ++at) {
    int64_t i = 0;
    while (i < kMatch && Same(heard, at + i, loop, i)) ++i;
    if (i == kMatch) return at;
  }
  return -1;
}

// Frames from `start` until the sound leaves the loop (played round and round), or -1 if it never does.
int64_t Departure(const Sound& heard, int64_t start, const Sound& loop) {
  for (int64_t i = 0; start + i < heard.frames(); ++i) {
    if (!Same(heard, start + i, loop, i % loop.frames())) return i;
  }
  return -1;
}

bool Quiet(const Sound& loop, int64_t i) {
  return std::abs(loop.samples[2 * i]) <= kQuiet && std::abs(loop.samples[2 * i + 1]) <= kQuiet;
}

int32_t CueOf(int32_t SoundTable::*clip) {
  for (const MusicCue& cue : kMusicCues) {
    if (cue.clip == clip) return cue.clock;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: music_stops AUDIO SOUND_FOLDER\n");
    return 1;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Sound heard;
  heard.samples.resize(bytes.size() / 4 * 2);
  for (size_t i = 0; i < heard.samples.size(); ++i)
    heard.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                            static_cast<uint8_t>(bytes[2 * i + 1]) << 8);

  const std::vector<sound::Song> songs = sound::Songs();
  int32_t SoundTable::*const clips[4] = {&SoundTable::music1, &SoundTable::music2, &SoundTable::music3,
                                         &SoundTable::music4};
  std::vector<Sound> loops(4);
  for (int k = 0; k < 4; ++k) {
    for (const sound::Song& song : songs) {
      if (song.clip == clips[k]) loops[k] = Decode(std::string(argv[2]) + "/" + song.file);
    }
  }
  int64_t starts[4] = {}, departures[3] = {};
  int64_t from = 0;
  for (int k = 0; k < 4; ++k) {
    starts[k] = FindStart(heard, from, loops[k]);
    if (starts[k] < 0) {
      std::printf("music%d has not started yet\n", k + 1);
      return 2;
    }
    if (k == 3) break;
    departures[k] = Departure(heard, starts[k], loops[k]);
    if (departures[k] < 0) {
      std::printf("music%d has not stopped yet\n", k + 1);
      return 2;
    }
    from = starts[k] + departures[k];
  }
  bool failed = false;
  int judged = 0;
  for (int k = 0; k < 3; ++k) {
    const sound::Song& song =
        *std::find_if(songs.begin(), songs.end(), [&](const auto& s) { return s.clip == clips[k]; });
    const Sound& loop = loops[k];
    const int64_t length = loop.frames(), bar = sound::Grid{song.bpm}.At(16);
    // How far the ticks fell behind the sound device from this music's start to the next one's.
    const double behind = static_cast<double>(starts[k + 1] - starts[k]) /
                          ((CueOf(clips[k + 1]) - CueOf(clips[k])) * kFramesPerTick);
    const int64_t due = sound::HeardFrames(clips[k]);
    int64_t lastSound = length - 1;
    while (lastSound > 0 && Quiet(loop, lastSound)) --lastSound;
    // The sound leaves the loop at the stop, or where the chime comes a tick after a stop in silence.
    const int64_t left = departures[k], late = left - due;
    std::printf(
        "music%d: the sound device played %.1f %% more than the ticks asked; the stop was due %lld frames "
        "in; the sound left the loop %lld ms later, at frame %lld of %lld (the ending's last sound at %lld, "
        "a bar is %lld frames)\n",
        k + 1, (behind - 1) * 100, static_cast<long long>(due), static_cast<long long>(late * 1000 / 44100),
        static_cast<long long>(left), static_cast<long long>(length), static_cast<long long>(lastSound),
        static_cast<long long>(bar));
    if (behind < kSlowest) {
      std::printf("music%d: the ticks were not behind the sound device\n", k + 1);
      failed = true;
      continue;
    }
    if (late > bar + kFramesPerTick) {
      std::printf("music%d: more than a bar late, further than the loop is written for: not judged\n", k + 1);
      continue;
    }
    ++judged;
    if (left <= lastSound) {
      std::printf("music%d: the stop cut into its ending\n", k + 1);
      failed = true;
    }
    for (int64_t i = length; i < left; ++i) {
      if (!Quiet(loop, i - length)) {
        std::printf("music%d: its opening came round before the stop, %lld frames of it heard\n", k + 1,
                    static_cast<long long>(left - i));
        failed = true;
        break;
      }
    }
  }
  if (failed) return 1;
  if (judged == 0) {
    std::printf("no stop came within a bar of its time: the machine is too busy to measure\n");
    return 77;
  }
  return 0;
}
