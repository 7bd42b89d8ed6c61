// Ogg Vorbis clips. A load opens the file, checks its headers and first samples and decodes the head;
// a long clip's readers decode the rest on whichever thread refills the mixer (never the audio
// device's). Every result stays exact: the clip's length comes from the file the moment it is loaded,
// and every reader decodes the same samples a single pass from the start would.
//
// The length a file states is its last page's claim, which nothing forces to be true: a file could claim
// an hour and hold a second, and every waiting play of it would wait the hour. So a load also counts what
// the file's packets can hold, from their block sizes, without decoding any; a clip lasts no longer than
// that. A true file's packets always hold at least what it states, so its length stays exactly its own.
// A clip held whole (one of up to 10 s, decoded at load, or a sound the game waits for, of up to 60 s,
// decoded before the wait) lasts exactly what its decoding yields: no claim of a file can make a wait
// outlast its sound.
#include "kit/sound/sound_decode.h"

#include <SDL.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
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

// The bytes from a place in the file on, a large piece at a time, so that walking its pages costs a few
// reads however many pages there are.
class ByteWindow {
 public:
  explicit ByteWindow(const OggBytes& bytes) : bytes_(bytes), buffer_(kSize) {}

  // The `count` bytes from `offset` on, or null when the file ends before them.
  const unsigned char* At(int64_t offset, size_t count) {
    if (offset < base_ || offset + static_cast<int64_t>(count) > base_ + static_cast<int64_t>(filled_)) {
      Load(offset);
      if (count > filled_) return nullptr;
    }
    return buffer_.data() + (offset - base_);
  }

  // Where the next page begins ("OggS") at or after `offset`, or -1.
  int64_t FindPage(int64_t offset) {
    while (true) {
      Load(offset);
      if (filled_ < 4) return -1;
      const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), filled_);
      const size_t found = bytes.find("OggS");
      if (found != std::string_view::npos) return offset + static_cast<int64_t>(found);
      offset += static_cast<int64_t>(filled_) - 3;
    }
  }

 private:
  // A page is at most 65307 bytes, so one load at its start holds it whole.
  static constexpr size_t kSize = 256 * 1024;

  void Load(int64_t offset) {
    base_ = offset;
    filled_ = 0;
    while (filled_ < buffer_.size()) {
      const size_t got = bytes_.ReadAt(buffer_.data() + filled_, buffer_.size() - filled_,
                                       offset + static_cast<int64_t>(filled_));
      if (got == 0) break;
      filled_ += got;
    }
  }

  const OggBytes& bytes_;
  std::vector<unsigned char> buffer_;
  int64_t base_ = 0;
  size_t filled_ = 0;
};

// How many samples the audio packets of each stream of a chained file can hold at most, read from the
// pages without decoding: a packet after a stream's first adds a quarter of its own block size and a
// quarter of the one before (the halves of the two windows that overlap). The streams follow one another;
// one begins with a page marked as a beginning after pages that were not.
std::vector<int64_t> HeldSamples(const OggBytes& bytes, OggVorbis_File& file) {
  std::vector<int64_t> held(static_cast<size_t>(std::max(ov_streams(&file), 0L)), 0);
  ByteWindow window(bytes);
  long link = -1;
  bool inBeginnings = false;
  long previousBlock = 0;
  for (int64_t at = 0; at >= 0 && at < bytes.size;) {
    const unsigned char* header = window.At(at, 27);
    if (!header) break;
    if (std::memcmp(header, "OggS", 4) != 0) {
      at = window.FindPage(at + 1);
      continue;
    }
    const size_t segments = header[26];
    const unsigned char* page = window.At(at, 27 + segments);
    if (!page) break;
    const bool continued = (page[5] & 1) != 0;
    const bool beginning = (page[5] & 2) != 0;
    if (beginning && !inBeginnings) {
      ++link;
      previousBlock = 0;
    }
    inBeginnings = beginning;
    const uint32_t serial =
        uint32_t{page[14]} | uint32_t{page[15]} << 8 | uint32_t{page[16]} << 16 | uint32_t{page[17]} << 24;
    int64_t offset = at + 27 + static_cast<int64_t>(segments);
    // libvorbisfile keeps a serial number as libogg reads it: a signed 32-bit number.
    const bool ours = link >= 0 && link < static_cast<long>(held.size()) &&
                      static_cast<int32_t>(serial) == ov_serialnumber(&file, static_cast<int>(link));
    const vorbis_info* info = ours ? ov_info(&file, static_cast<int>(link)) : nullptr;
    bool packetStarts = !continued;
    for (size_t i = 0; i < segments; ++i) {
      const size_t lacing = page[27 + i];
      if (info && packetStarts && lacing > 0) {
        const unsigned char* first = window.At(offset, std::min<size_t>(lacing, 8));
        if (!first) break;
        ogg_packet packet{};
        packet.packet = const_cast<unsigned char*>(first);
        packet.bytes = static_cast<long>(std::min<size_t>(lacing, 8));
        const long block = vorbis_packet_blocksize(const_cast<vorbis_info*>(info), &packet);
        if (block > 0) {
          if (previousBlock > 0) held[static_cast<size_t>(link)] += previousBlock / 4 + block / 4;
          previousBlock = block;
        }
        page = window.At(at, 27 + segments);  // the window may have moved on to the packet's bytes
        if (!page) break;
      }
      packetStarts = lacing < 255;
      offset += static_cast<int64_t>(lacing);
    }
    at = offset;
  }
  return held;
}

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
    rate_ = info->rate;
    channels_ = info->channels;
    frames_ = static_cast<int64_t>(total) * kMixRate / rate_;
    if (info->rate != kMixRate || info->channels != kMixChannels) {
      stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                   static_cast<int>(info->rate), AUDIO_S16SYS, kMixChannels, kMixRate);
      if (!stream_) return std::string("cannot convert the sound: ") + SDL_GetError();
    }
    return {};
  }

  int64_t Frames() const { return frames_; }
  bool Damaged() const { return damaged_; }
  // How many frames the file has decoded to so far, counted at its own rate and told at the mixer's: the
  // converter's own delay does not shorten a clip.
  int64_t DecodedFrames() const { return decoded_ * kMixRate / rate_; }

  // Cuts the clip's length down to what its packets can hold, stream by stream. Returns the length the
  // file stated when it claimed more than that, else -1.
  int64_t LimitToData() {
    const std::vector<int64_t> held = HeldSamples(*bytes_, file_);
    ogg_int64_t total = 0;
    bool claimedMore = false;
    for (size_t link = 0; link < held.size(); ++link) {
      ogg_int64_t stated = ov_pcm_total(&file_, static_cast<int>(link));
      if (stated > held[link]) {
        stated = held[link];
        claimedMore = true;
      }
      total += stated;
    }
    if (!claimedMore) return -1;
    const int64_t stated = frames_;
    frames_ = static_cast<int64_t>(total) * kMixRate / rate_;
    return stated;
  }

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
    decoded_ += static_cast<int64_t>(count) / channels_;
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
  long rate_ = kMixRate;
  int channels_ = kMixChannels;
  int64_t frames_ = 0;
  int64_t decoded_ = 0;  // frames at the file's rate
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
  const std::shared_ptr<const OggBytes>& Bytes() const { return bytes_; }

 private:
  std::shared_ptr<const OggBytes> bytes_;
};

// "12.3 s" for a length in the mixer's frames.
std::string Seconds(int64_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / kMixRate);
  return text;
}

// Loads a clip from its bytes; one of up to `wholeUpTo` frames is decoded whole.
std::shared_ptr<ClipSource> LoadClip(std::shared_ptr<const OggBytes> bytes, std::string* why,
                                     std::string* note, int64_t wholeUpTo = kWholeClipFrames) {
  OggDecoder decoder(bytes);
  std::string problem = decoder.Open();
  if (problem.empty()) {
    const int64_t stated = decoder.LimitToData();
    if (stated >= 0 && note) {
      *note = "it claims to last " + Seconds(stated) + " but holds " + Seconds(decoder.Frames()) +
              " of sound, and lasts that long";
    }
    const int64_t frames = decoder.Frames();
    const bool whole = frames <= wholeUpTo;
    const int64_t headFrames = whole ? frames : kStreamHeadFrames;
    std::vector<int16_t> head(static_cast<size_t>(headFrames) * kMixChannels);
    int64_t got = decoder.Read(head.data(), static_cast<int>(std::min(headFrames, kCheckedAtLoad)));
    if (!decoder.Damaged()) {
      while (got < headFrames) {
        const int n = decoder.Read(head.data() + got * kMixChannels, static_cast<int>(headFrames - got));
        if (n == 0) break;
        got += n;
      }
      // A clip held whole lasts what its decoding yields: the game may wait for it, and a wait must not
      // outlast the sound. A long clip's stream that ends early leaves the rest of its head silent.
      if (whole) {
        const int64_t yielded = std::min(frames, decoder.DecodedFrames());
        if (yielded < frames && note) {
          *note = "it claims to last " + Seconds(stated >= 0 ? stated : frames) + " but holds " +
                  Seconds(yielded) + " of sound, and lasts that long";
        }
        head.resize(static_cast<size_t>(yielded) * kMixChannels);
        return std::make_shared<ClipSource>(std::move(head));
      }
      return std::make_shared<OggClip>(std::move(head), frames, std::move(bytes));
    }
    problem = "the sound data is damaged";
  }
  if (why) *why = problem;
  return nullptr;
}

}  // namespace

std::shared_ptr<ClipSource> WaitableClip(std::shared_ptr<ClipSource> clip, std::string* why,
                                         std::string* note) {
  if (!clip) return nullptr;
  const bool whole = clip->HeadFrames() == clip->Frames();
  if (whole && clip->Frames() <= kMostWaitedFrames) return clip;
  const auto* ogg = dynamic_cast<const OggClip*>(clip.get());
  if (!ogg || clip->Frames() > kMostWaitedFrames) {
    if (why) {
      *why = "it lasts " + Seconds(clip->Frames()) + ", and a sound the game waits for lasts " +
             Seconds(kMostWaitedFrames) + " at most";
    }
    return nullptr;
  }
  return LoadClip(ogg->Bytes(), why, note, kMostWaitedFrames);
}

std::shared_ptr<ClipSource> LoadOggClipFromMemory(const uint8_t* data, size_t size, std::string* why,
                                                  std::string* note) {
  if (size == 0) {
    if (why) *why = "the file is empty";
    return nullptr;
  }
  auto bytes = std::make_shared<OggBytes>();
  bytes->memory.assign(data, data + size);
  bytes->size = static_cast<int64_t>(size);
  return LoadClip(std::move(bytes), why, note);
}

std::shared_ptr<ClipSource> LoadOggClip(const std::string& path, std::string* why, std::string* note) {
  std::optional<AssetFile> file = OpenAssetFile(path, kMaxOggFileBytes, why);
  if (!file) return nullptr;
  auto bytes = std::make_shared<OggBytes>();
  bytes->size = file->size();
  bytes->file = std::move(*file);
  return LoadClip(std::move(bytes), why, note);
}

}  // namespace kit
