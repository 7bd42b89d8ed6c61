// What yokero-sim writes besides the trace and the frames (PNG, by the kit's EncodePng): the run's
// sound as WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "programs/replay/output_file.h"

namespace replay {

// A WAV file counts its data in 32 bits: at 44.1 kHz stereo 16-bit that is about 6 h 45 min of sound.
constexpr int64_t kMaxWavSampleFrames = (int64_t{0xFFFFFFFF} - 36) / 4;

// The headless run's sound (interleaved stereo int16 at 44.1 kHz) streamed into a WAV file as it is mixed,
// so memory stays flat however long the run. The header goes out first with its sizes unknown
// (0xFFFFFFFF, which readers take as "up to the end of the data"); in a regular file Finish writes the
// true sizes over them, while a pipe keeps them unknown, as it cannot go back. A failed write stops the
// file, and a regular one is cut back to its last whole sample frame, its sizes saying so.
class WavWriter {
 public:
  // Writes into `file`, which stays the caller's and is started already.
  explicit WavWriter(OutputFile& file) : file_(file) {}
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // The header. False when it cannot be written.
  bool Start();
  // More sound. Past kMaxWavSampleFrames the rest is left out, and TooLong says so.
  void Add(const int16_t* stereo, int64_t frames);
  // Writes what is buffered and the sizes. False when the file could not be written.
  bool Finish();
  bool TooLong() const { return tooLong_; }

 private:
  bool Drain();
  void WriteSizes(int64_t frames);

  OutputFile& file_;
  std::vector<uint8_t> buffer_;
  int64_t frames_ = 0;  // taken in, at most kMaxWavSampleFrames
  bool tooLong_ = false;
};

}  // namespace replay
