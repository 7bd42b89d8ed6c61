// Ogg Vorbis clips. A load opens the file, checks its headers and first samples and decodes the head;
// a long clip's readers decode the rest on whichever thread refills the mixer (never the audio
// device's). Every result stays exact: the clip's length comes from the file the moment it is loaded,
// and every reader decodes the same samples a single pass from the start would.
#include "kit/sound/sound_decode.h"

#include <SDL.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/assets/asset_file.h"

namespace kit {
namespace {

constexpr int64_t kMaxOggFileBytes = int64_t{512} << 20;
constexpr int64_t kCheckedAtLoad = kMixRate / 10;

// A clip's compressed bytes: an open file, read by position so that every voice's decoder keeps its
// own place in it, or bytes already in memory.
struct OggBytes {
  AssetFile file;
  std::vector<uint8_t> memory;
  int64_t size = 0;

  size_t ReadAt(void* out, size_t count, int64_t offset) const {
    if (offset >= size) return 0;
    count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), size - offset));
    if (file.fd() < 0) {
      std::memcpy(out, memory.data() + offset, count);
      return count;
    }
    ssize_t got = 0;
    do {
      got = pread(file.fd(), out, count, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got < 0 ? 0 : static_cast<size_t>(got);  // libvorbisfile tells a read error by errno
  }
};

// The place in the bytes that one decoder reads from.
struct ReadPlace {
  const OggBytes* bytes;
  int64_t offset;
};

size_t ReadCallback(void* out, size_t size, size_t count, void* source) {
  auto* place = static_cast<ReadPlace*>(source);
  if (size == 0) return 0;
  size_t got = place->bytes->ReadAt(out, size * count, place->offset);
  got -= got % size;
  place->offset += static_cast<int64_t>(got);
  return got / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* place = static_cast<ReadPlace*>(source);
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? place->offset : place->bytes->size;
  const int64_t target = base + offset;
  if (target < 0 || target > place->bytes->size) return -1;
  place->offset = target;
  return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<ReadPlace*>(source)->offset); }

// Decodes a clip front to back at the mixer's format, up to the length its file states.
class OggDecoder {
 public:
  explicit OggDecoder(std::shared_ptr<const OggBytes> bytes)
      : bytes_(std::move(bytes)), place_{bytes_.get(), 0} {}
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;
  ~OggDecoder() {
    if (stream_) SDL_FreeAudioStream(stream_);
    if (open_) ov_clear(&file_);
  }

  // Opens the stream and checks that it is one the game can play. Empty on success, else the reason.
  std::string Open() {
    const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(&place_, &file_, nullptr, 0, callbacks) != 0) return "not an Ogg Vorbis file";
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
    // The clip lasts exactly as long as the file says, at the mixer's rate.
    frames_ = static_cast<int64_t>(total) * kMixRate / info->rate;
    if (info->rate != kMixRate || info->channels != kMixChannels) {
      stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                   static_cast<int>(info->rate), AUDIO_S16SYS, kMixChannels, kMixRate);
      if (!stream_) return std::string("cannot convert the sound: ") + SDL_GetError();
    }
    return {};
  }

  int64_t Frames() const { return frames_; }
  bool Damaged() const { return damaged_; }

  // Writes up to `count` of the next frames into `out`; fewer only at the end of the data or of the
  // stated length.
  int Read(int16_t* out, int count) {
    int produced = 0;
    while (produced < count && emitted_ < frames_) {
      if (taken_ == pending_.size()) {
        pending_.clear();
        taken_ = 0;
        if (finished_) break;
        DecodeSome();
        continue;
      }
      const auto n = static_cast<int>(
          std::min<int64_t>({count - produced, static_cast<int64_t>(pending_.size() - taken_) / kMixChannels,
                             frames_ - emitted_}));
      std::memcpy(out + int64_t{produced} * kMixChannels, pending_.data() + taken_,
                  sizeof(int16_t) * kMixChannels * static_cast<size_t>(n));
      taken_ += static_cast<size_t>(n) * kMixChannels;
      produced += n;
      emitted_ += n;
    }
    return produced;
  }

 private:
  void DecodeSome() {
    char buffer[8192];
    int section = 0;
    const long n = ov_read(&file_, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == OV_HOLE) return;  // a gap in the stream: decoding goes on after it
    if (n < 0) damaged_ = true;
    if (n <= 0) {
      Finish();
      return;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
    if (!stream_) {
      pending_.insert(pending_.end(), samples, samples + count);
    } else {
      SDL_AudioStreamPut(stream_, samples, static_cast<int>(count * sizeof(int16_t)));
      Drain();
    }
  }

  void Drain() {
    const int available = SDL_AudioStreamAvailable(stream_);
    if (available <= 0) return;
    const size_t start = pending_.size();
    pending_.resize(start + static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream_, pending_.data() + start, available);
    pending_.resize(start + static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t));
  }

  void Finish() {
    if (stream_) {
      SDL_AudioStreamFlush(stream_);
      Drain();
    }
    finished_ = true;
  }

  std::shared_ptr<const OggBytes> bytes_;
  ReadPlace place_;
  OggVorbis_File file_{};
  bool open_ = false;
  SDL_AudioStream* stream_ = nullptr;
  int64_t frames_ = 0;
  int64_t emitted_ = 0;
  std::vector<int16_t> pending_;  // decoded, not yet read
  size_t taken_ = 0;
  bool finished_ = false;
  bool damaged_ = false;
};

// One voice's decoder of a long clip: the file decoded again from its start for every cycle, the head
// skipped (the mixer plays it from memory).
class OggReader final : public FrameReader {
 public:
  OggReader(std::shared_ptr<const OggBytes> bytes, int64_t skip) : bytes_(std::move(bytes)), skip_(skip) {}

  void Restart() override {
    decoder_ = std::make_unique<OggDecoder>(bytes_);
    // The file was checked when it loaded; should it fail now, the voice plays silence.
    if (!decoder_->Open().empty()) {
      decoder_.reset();
      return;
    }
    std::vector<int16_t> skipped(static_cast<size_t>(4096) * kMixChannels);
    for (int64_t done = 0; done < skip_;) {
      const int n = decoder_->Read(skipped.data(), static_cast<int>(std::min<int64_t>(4096, skip_ - done)));
      if (n == 0) break;
      done += n;
    }
  }

  int Read(int16_t* out, int count) override { return decoder_ ? decoder_->Read(out, count) : 0; }

 private:
  std::shared_ptr<const OggBytes> bytes_;
  int64_t skip_;
  std::unique_ptr<OggDecoder> decoder_;
};

class OggClip final : public ClipSource {
 public:
  OggClip(std::vector<int16_t> head, int64_t frames, std::shared_ptr<const OggBytes> bytes)
      : ClipSource(std::move(head), frames), bytes_(std::move(bytes)) {}
  std::unique_ptr<FrameReader> NewReader() const override {
    return std::make_unique<OggReader>(bytes_, HeadFrames());
  }

 private:
  std::shared_ptr<const OggBytes> bytes_;
};

std::shared_ptr<ClipSource> LoadClip(std::shared_ptr<const OggBytes> bytes, std::string* why) {
  OggDecoder decoder(bytes);
  std::string problem = decoder.Open();
  if (problem.empty()) {
    const int64_t frames = decoder.Frames();
    const int64_t headFrames = frames <= kWholeClipFrames ? frames : kStreamHeadFrames;
    std::vector<int16_t> head(static_cast<size_t>(headFrames) * kMixChannels);
    int64_t got = decoder.Read(head.data(), static_cast<int>(std::min(headFrames, kCheckedAtLoad)));
    if (!decoder.Damaged()) {
      // A stream that ends early leaves the rest of the head silent.
      while (got < headFrames) {
        const int n = decoder.Read(head.data() + got * kMixChannels, static_cast<int>(headFrames - got));
        if (n == 0) break;
        got += n;
      }
      if (headFrames == frames) return std::make_shared<ClipSource>(std::move(head), frames);
      return std::make_shared<OggClip>(std::move(head), frames, std::move(bytes));
    }
    problem = "the sound data is damaged";
  }
  if (why) *why = problem;
  return nullptr;
}

}  // namespace

std::shared_ptr<ClipSource> LoadOggClipFromMemory(const uint8_t* data, size_t size, std::string* why) {
  if (size == 0) {
    if (why) *why = "the file is empty";
    return nullptr;
  }
  auto bytes = std::make_shared<OggBytes>();
  bytes->memory.assign(data, data + size);
  bytes->size = static_cast<int64_t>(size);
  return LoadClip(std::move(bytes), why);
}

std::shared_ptr<ClipSource> LoadOggClip(const std::string& path, std::string* why) {
  std::optional<AssetFile> file = OpenAssetFile(path, kMaxOggFileBytes, why);
  if (!file) return nullptr;
  auto bytes = std::make_shared<OggBytes>();
  bytes->size = file->size();
  bytes->file = std::move(*file);
  return LoadClip(std::move(bytes), why);
}

}  // namespace kit
