// Feeds arbitrary bytes to the Ogg Vorbis decoder and plays what it accepts: the load decodes the head
// (all of a short clip), and a long clip's reader then runs through the rest of the stream, twice, as a
// loop would.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/sound/sound_decode.h"

namespace {
constexpr int kChunk = 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto clip = kit::LoadOggClipFromMemory(data, size, &why);
  if (!clip) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const int64_t frames = clip->Frames();
  if (frames < 0 || frames > int64_t{kit::kMixRate} * 60 * kit::kMaxClipMinutes) std::abort();
  if (clip->HeadFrames() > frames) std::abort();
  auto reader = clip->NewReader();
  if (!reader) return 0;
  std::vector<int16_t> out(static_cast<size_t>(kChunk) * kit::kMixChannels);
  for (int cycle = 0; cycle < 2; ++cycle) {
    reader->Restart();
    // Beyond the data the clip plays silence, which the reader does not produce: it stops at the data's
    // end, so a long declared length costs nothing here.
    int64_t read = 0;
    for (int n; (n = reader->Read(out.data(), kChunk)) > 0;) {
      read += n;
      if (n > kChunk || read > frames - clip->HeadFrames()) std::abort();
    }
  }
  return 0;
}
