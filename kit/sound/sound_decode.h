// Ogg Vorbis clips, decoded with libvorbisfile and converted with SDL's converter into the mixer's
// format (44.1 kHz interleaved stereo int16).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/sound/clip_source.h"

namespace kit {

constexpr int kMaxClipMinutes = 60;
// A clip of up to 10 seconds is decoded whole when it loads, and lasts what its decoding yields. A longer
// one keeps its first half second decoded and its file open; each voice that plays it decodes the rest
// as it goes, a little ahead of need, and a loop decodes its file again from the start.
constexpr int64_t kWholeClipFrames = int64_t{kMixRate} * 10;
constexpr int64_t kStreamHeadFrames = kMixRate / 2;
// A sound the game waits for (a waiting play) is held whole, decoded before the wait when it was not,
// so that the wait lasts what the sound truly holds: at most a minute (10.6 MB decoded).
constexpr int64_t kMostWaitedFrames = int64_t{kMixRate} * 60;

// Opens `path` (see asset_file.h), checks that the game can play it and decodes its head. The length
// is the one the file states (ov_pcm_total), or what its packets can hold when that is less: then the
// clip loads with that length and `note` says so in one phrase; a clip held whole is then cut to what
// it decodes to. On failure returns null and sets `why`.
std::shared_ptr<ClipSource> LoadOggClip(const std::string& path, std::string* why,
                                        std::string* note = nullptr);
std::shared_ptr<ClipSource> LoadOggClipFromMemory(const uint8_t* data, size_t size, std::string* why,
                                                  std::string* note = nullptr);

// `clip` held whole, for a waiting play: the clip itself when it is, else its file decoded whole (the
// clip's length as LoadOggClip gives it, with `note` when it claimed more). Null, with `why` in one
// phrase, when it lasts longer than kMostWaitedFrames or cannot be decoded: a waiting play of it is
// refused as a broken file is.
std::shared_ptr<ClipSource> WaitableClip(std::shared_ptr<ClipSource> clip, std::string* why,
                                         std::string* note = nullptr);

}  // namespace kit
