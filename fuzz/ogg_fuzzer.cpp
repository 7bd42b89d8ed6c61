// Feeds arbitrary bytes to the Ogg Vorbis decoder and plays what it accepts: the start of the clip as the
// mixer would pull it, then its last frames, which makes the decoder run through the whole stream.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/sound_decode.h"

namespace {
constexpr int kChunk = 1024;
// Beyond the data the clip plays silence; pulling a few seconds covers every decoded sample of an input
// of fuzzing size without spending the run on silence.
constexpr int64_t kPulledFromStart = int64_t{kit::kMixRate} * 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto clip = kit::DecodeOggMemory(data, size, &why);
  if (!clip) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const int64_t frames = clip->Frames();
  if (frames < 0 || frames > int64_t{kit::kMixRate} * 60 * kit::kMaxClipMinutes) std::abort();
  std::vector<int16_t> out(static_cast<size_t>(kChunk) * kit::kMixChannels);
  const int64_t head = std::min(frames, kPulledFromStart);
  for (int64_t at = 0; at < head; at += kChunk) {
    clip->Read(at, out.data(), static_cast<int>(std::min<int64_t>(kChunk, head - at)));
  }
  const int64_t tail = std::min<int64_t>(frames, kChunk);
  if (tail > 0) clip->Read(frames - tail, out.data(), static_cast<int>(tail));
  return 0;
}
