#include "kit/sound_decode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace kit {
namespace {

constexpr size_t kMaxOggFileBytes = 512u << 20;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

size_t ReadCallback(void* out, size_t size, size_t count, void* source) {
  auto* r = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (r->size - r->offset) / size);
  std::memcpy(out, r->data + r->offset, n * size);
  r->offset += n * size;
  return n;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->offset)
                                          : static_cast<ogg_int64_t>(r->size);
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(r->size)) return -1;
  r->offset = static_cast<size_t>(target);
  return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->offset); }

// Converts interleaved int16 PCM of `channels` at `rate` into the mixer's format with SDL's converter.
bool ConvertToMixFormat(const std::vector<int16_t>& pcm, int channels, int rate, std::vector<int16_t>& out) {
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                               kMixChannels, kMixRate);
  if (!stream) return false;
  bool ok = SDL_AudioStreamPut(stream, pcm.data(), static_cast<int>(pcm.size() * sizeof(int16_t))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    ok = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t))) >= 0;
  }
  SDL_FreeAudioStream(stream);
  return ok;
}

void Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
}

}  // namespace

std::shared_ptr<ClipSource> DecodeOggMemory(const uint8_t* data, size_t size, std::string* why) {
  if (size == 0) {
    Fail(why, "the file is empty");
    return nullptr;
  }
  MemoryReader reader{data, size, 0};
  OggVorbis_File vf;
  const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) {
    Fail(why, "not an Ogg Vorbis file");
    return nullptr;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  std::string problem;
  if (!info || info->channels < 1 || info->channels > 2) {
    problem = "only mono and stereo sounds are played";
  } else if (info->rate < 8000 || info->rate > 192000) {
    problem = "the sample rate is outside 8 to 192 kHz";
  } else if (total < 0) {
    problem = "the length of the sound cannot be read";
  } else if (total > static_cast<ogg_int64_t>(info->rate) * 60 * kMaxClipMinutes) {
    problem = "the sound is longer than 60 minutes";
  }
  if (!problem.empty()) {
    ov_clear(&vf);
    Fail(why, problem);
    return nullptr;
  }
  const int channels = info->channels;
  const int rate = static_cast<int>(info->rate);
  std::vector<int16_t> pcm;
  try {
    char buffer[16384];
    int section = 0;
    for (;;) {
      const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
      if (n == 0) break;
      if (n < 0) {
        if (n == OV_HOLE) continue;  // a gap in the stream: decoding goes on after it
        problem = "the sound data is damaged";
        break;
      }
      const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
      const size_t start = pcm.size();
      pcm.resize(start + count);
      std::memcpy(pcm.data() + start, buffer, count * sizeof(int16_t));
      if (pcm.size() > static_cast<size_t>(total) * channels) break;
    }
  } catch (const std::bad_alloc&) {
    problem = "out of memory";
  }
  ov_clear(&vf);
  if (!problem.empty()) {
    Fail(why, problem);
    return nullptr;
  }
  // The clip lasts exactly as long as the file says, at the mixer's rate; a stream that ends early
  // is followed by silence.
  const int64_t frames = static_cast<int64_t>(total) * kMixRate / rate;
  std::vector<int16_t> mixed;
  if (rate == kMixRate && channels == kMixChannels) {
    mixed = std::move(pcm);
  } else if (!ConvertToMixFormat(pcm, channels, rate, mixed)) {
    Fail(why, std::string("cannot convert the sound: ") + SDL_GetError());
    return nullptr;
  }
  if (static_cast<int64_t>(mixed.size()) > frames * kMixChannels) mixed.resize(frames * kMixChannels);
  return std::make_shared<MemoryClip>(std::move(mixed), frames);
}

std::shared_ptr<ClipSource> DecodeOggFile(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Fail(why, "cannot open the file");
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > kMaxOggFileBytes) {
    Fail(why, size < 0 ? "cannot read the file" : "the file is larger than 512 MiB");
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    Fail(why, "cannot read the file");
    return nullptr;
  }
  return DecodeOggMemory(bytes.data(), bytes.size(), why);
}

}  // namespace kit
