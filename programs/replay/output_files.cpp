/*
 * Builds the WAV header and little-endian samples as bytes and hands them to an OutputFile. Start
 * must come first, because WriteSizes patches fixed offsets in its 44 bytes. Add gathers samples
 * in buffer_ and ignores Drain's result; a failed write comes out in Finish, which drains the rest
 * and then settles the sizes.
 */
#include "programs/replay/output_files.h"

#include <algorithm>

#include "kit/clock/script_line.h"

namespace replay {
namespace {

// The headless run's sound: one stereo sample frame per tick of virtual time.
constexpr uint16_t kChannels = 2;
constexpr uint32_t kRate = kit::kTicksPerSecond;
constexpr int64_t kHeaderBytes = 44;
constexpr int64_t kFrameBytes = kChannels * 2;
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr size_t kBufferBytes = size_t{1} << 16;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Copies exactly four characters, so `text` must have them; the terminating zero stays out.
void Put(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); }

}  // namespace

bool WavWriter::Start() {
  std::vector<uint8_t> header;
  Put(header, "RIFF");
  Put32(header, kUnknownSize);
  Put(header, "WAVE");
  Put(header, "fmt ");
  Put32(header, 16);
  Put16(header, 1);
  Put16(header, kChannels);
  Put32(header, kRate);
  Put32(header, kRate * kFrameBytes);
  Put16(header, kFrameBytes);
  Put16(header, 16);
  Put(header, "data");
  Put32(header, kUnknownSize);
  return file_.Write(header.data(), header.size());
}

void WavWriter::Add(const int16_t* stereo, int64_t frames) {
  // Compared by subtraction, so a huge `frames` cannot overflow the sum; frames_ never passes the
  // limit, so the room left is never negative.
  if (frames > kMaxWavSampleFrames - frames_) {
    tooLong_ = true;
    frames = kMaxWavSampleFrames - frames_;
  }
  for (int64_t i = 0; i < frames * kChannels; ++i) Put16(buffer_, static_cast<uint16_t>(stereo[i]));
  frames_ += frames;
  if (buffer_.size() >= kBufferBytes) Drain();
}

bool WavWriter::Drain() {
  // After a failure the buffer is still emptied, so memory stays flat while the run goes on.
  const bool written = !file_.Failed() && file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

void WavWriter::WriteSizes(int64_t frames) {
  std::vector<uint8_t> size;
  // The RIFF size leaves out its own first 8 bytes: 100 frames give 36 + 400 = 436 here and 400 at
  // offset 40.
  Put32(size, static_cast<uint32_t>(36 + frames * kFrameBytes));
  file_.WriteAt(4, size.data(), size.size());
  size.clear();
  Put32(size, static_cast<uint32_t>(frames * kFrameBytes));
  file_.WriteAt(40, size.data(), size.size());
}

bool WavWriter::Finish() {
  const bool written = Drain();
  if (!file_.Regular()) return written;
  if (!written) {
    // A reader finds whole sample frames only, as many as the sizes say.
    const int64_t frames = std::max<int64_t>(0, (file_.Size() - kHeaderBytes) / kFrameBytes);
    // With 1050 bytes on disk, (1050 - 44) / 4 gives 251 frames and the file is cut to 1048.
    if (file_.Size() >= kHeaderBytes && file_.CutBack(kHeaderBytes + frames * kFrameBytes))
      WriteSizes(frames);
    return false;
  }
  WriteSizes(frames_);
  return !file_.Failed();
}

}  // namespace replay
