// Ogg Vorbis clips. A load opens the file and checks its header and first samples; the rest is decoded
// as the clip plays, a little ahead of need, by whoever pulls the mixer (the audio thread in a window,
// virtual time in a headless run). So a ten-minute music file loads as fast as a short one, and every
// result stays exact: the clip's length comes from the file (ov_pcm_total) the moment it is loaded.
#include "kit/sound_decode.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kit {
namespace {

constexpr size_t kMaxOggFileBytes = 512u << 20;
constexpr int64_t kDecodeAhead = kMixRate / 2;  // frames decoded beyond what is asked, to keep reads cheap
constexpr int64_t kCheckedAtLoad = kMixRate / 10;

// Where a clip's compressed bytes come from: a file, read as the clip plays (so a long music file costs
// nothing at load), or bytes already in memory.
struct ByteReader {
  ByteReader() = default;
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ~ByteReader() {
    if (file) std::fclose(file);
  }
  std::FILE* file = nullptr;
  std::vector<uint8_t> bytes;
  size_t offset = 0;
};

size_t ReadCallback(void* out, size_t size, size_t count, void* source) {
  auto* r = static_cast<ByteReader*>(source);
  if (size == 0) return 0;
  if (r->file) return std::fread(out, size, count, r->file);
  const size_t n = std::min(count, (r->bytes.size() - r->offset) / size);
  std::memcpy(out, r->bytes.data() + r->offset, n * size);
  r->offset += n * size;
  return n;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<ByteReader*>(source);
  if (r->file) return fseeko(r->file, static_cast<off_t>(offset), whence);
  const ogg_int64_t size = static_cast<ogg_int64_t>(r->bytes.size());
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->offset)
                                                : size;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  r->offset = static_cast<size_t>(target);
  return 0;
}

long TellCallback(void* source) {
  auto* r = static_cast<ByteReader*>(source);
  if (r->file) return static_cast<long>(ftello(r->file));
  return static_cast<long>(r->offset);
}

// A clip decoded front to back into a growing buffer at the mixer's format. Reads come from the mixer
// alone, under its lock, so the decoder needs no lock of its own.
class OggClip final : public ClipSource {
 public:
  ~OggClip() override {
    if (stream_) SDL_FreeAudioStream(stream_);
    if (open_) ov_clear(&file_);
  }

  // Opens the stream and checks that it is one the game can play. Empty on success, else the reason.
  std::string Open(std::FILE* file, std::vector<uint8_t> bytes) {
    reader_.file = file;
    reader_.bytes = std::move(bytes);
    const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks) != 0) return "not an Ogg Vorbis file";
    open_ = true;
    const vorbis_info* info = ov_info(&file_, 0);
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    if (!info) return "not an Ogg Vorbis file";
    // A chained file holds several streams one after another, each with its own header. All of them
    // must be playable, and alike, since one converter set up for the first serves the whole clip.
    for (long link = 0; link < ov_streams(&file_); ++link) {
      const vorbis_info* each = ov_info(&file_, static_cast<int>(link));
      if (!each || each->channels < 1 || each->channels > 2) return "only mono and stereo sounds are played";
      if (each->rate < 8000 || each->rate > 192000) return "the sample rate is outside 8 to 192 kHz";
      if (each->channels != info->channels || each->rate != info->rate) {
        return "the chained streams of the sound differ in rate or channels";
      }
    }
    if (total < 0) return "the length of the sound cannot be read";
    if (total > static_cast<ogg_int64_t>(info->rate) * 60 * kMaxClipMinutes)
      return "the sound is longer than 60 minutes";
    channels_ = info->channels;
    // The clip lasts exactly as long as the file says, at the mixer's rate.
    frames_ = static_cast<int64_t>(total) * kMixRate / info->rate;
    if (info->rate != kMixRate || channels_ != kMixChannels) {
      stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels_), static_cast<int>(info->rate),
                                   AUDIO_S16SYS, kMixChannels, kMixRate);
      if (!stream_) return std::string("cannot convert the sound: ") + SDL_GetError();
    }
    DecodeUntil(std::min(frames_, kCheckedAtLoad));
    if (damaged_) return "the sound data is damaged";
    return {};
  }

  int64_t Frames() const override { return frames_; }

  void Read(int64_t position, int16_t* out, int count) override {
    DecodeUntil(std::min(frames_, position + count + kDecodeAhead));
    // A stream that ends before its stated length goes on as silence.
    const int64_t decoded = static_cast<int64_t>(pcm_.size()) / kMixChannels;
    const int64_t available = std::clamp<int64_t>(decoded - position, 0, count);
    if (available > 0)
      std::memcpy(out, pcm_.data() + position * kMixChannels, sizeof(int16_t) * kMixChannels * available);
    std::fill(out + available * kMixChannels, out + static_cast<int64_t>(count) * kMixChannels, int16_t{0});
  }

  // Decodes the whole clip now (tools and fuzzing).
  void DecodeAll() { DecodeUntil(frames_); }
  bool Damaged() const { return damaged_; }

 private:
  void DecodeUntil(int64_t frame) {
    while (!finished_ && static_cast<int64_t>(pcm_.size()) / kMixChannels < frame) DecodeSome();
  }

  void DecodeSome() {
    char buffer[8192];
    int section = 0;
    long n = ov_read(&file_, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == OV_HOLE) return;  // a gap in the stream: decoding goes on after it
    if (n < 0) damaged_ = true;
    if (n <= 0) {
      Finish();
      return;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
    if (!stream_) {
      pcm_.insert(pcm_.end(), samples, samples + count);
    } else {
      SDL_AudioStreamPut(stream_, samples, static_cast<int>(count * sizeof(int16_t)));
      Drain();
    }
    if (static_cast<int64_t>(pcm_.size()) / kMixChannels >= frames_) Finish();
  }

  void Drain() {
    const int available = SDL_AudioStreamAvailable(stream_);
    if (available <= 0) return;
    const size_t start = pcm_.size();
    pcm_.resize(start + static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream_, pcm_.data() + start, available);
    pcm_.resize(start + static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t));
  }

  void Finish() {
    if (stream_) {
      SDL_AudioStreamFlush(stream_);
      Drain();
    }
    if (static_cast<int64_t>(pcm_.size()) > frames_ * kMixChannels) pcm_.resize(frames_ * kMixChannels);
    finished_ = true;
  }

  ByteReader reader_;
  OggVorbis_File file_{};
  bool open_ = false;
  SDL_AudioStream* stream_ = nullptr;
  int channels_ = 0;
  int64_t frames_ = 0;
  std::vector<int16_t> pcm_;
  bool finished_ = false;
  bool damaged_ = false;
};

// Takes `file` (closed when the clip goes) or, without one, `bytes`.
std::shared_ptr<ClipSource> OpenClip(std::FILE* file, std::vector<uint8_t> bytes, std::string* why) {
  auto clip = std::make_shared<OggClip>();
  std::string problem = clip->Open(file, std::move(bytes));
  if (!problem.empty()) {
    if (why) *why = problem;
    return nullptr;
  }
  return clip;
}

}  // namespace

std::shared_ptr<ClipSource> DecodeOggMemory(const uint8_t* data, size_t size, std::string* why) {
  if (size == 0) {
    if (why) *why = "the file is empty";
    return nullptr;
  }
  return OpenClip(nullptr, std::vector<uint8_t>(data, data + size), why);
}

std::shared_ptr<ClipSource> DecodeOggFile(const std::string& path, std::string* why) {
  // Opened without waiting, so that a pipe or device in the music folder cannot stall the load.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  std::FILE* file = nullptr;
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    file = fdopen(fd, "rb");
  }
  if (!file) {
    if (fd >= 0) close(fd);
    if (why) *why = "cannot open the file";
    return nullptr;
  }
  if (st.st_size == 0) {
    std::fclose(file);
    if (why) *why = "the file is empty";
    return nullptr;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxOggFileBytes) {
    std::fclose(file);
    if (why) *why = "the file is larger than 512 MiB";
    return nullptr;
  }
  return OpenClip(file, {}, why);
}

}  // namespace kit
