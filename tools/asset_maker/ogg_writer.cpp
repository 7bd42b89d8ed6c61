/*
 * Adapts a vector of 16-bit stereo samples to EncodeOggFile and turns its error text into an
 * exception.
 */
#include "tools/asset_maker/ogg_writer.h"

#include <stdexcept>

#include "tools/asset_maker/ogg_encoder.h"
#include "tools/asset_maker/synth.h"

namespace sound {

void WriteOgg(const std::string& path, const std::vector<int16_t>& interleaved, int serial) {
  OggSettings settings;
  settings.rate = kRate;
  settings.quality = 0.5f;  // about 160 kbit/s: keeps the codec's noise well under the square waves
  settings.serial = serial;
  std::string error;
  const auto source = [&interleaved](int64_t first, int count, float** out) {
    for (int i = 0; i < count; ++i) {
      // Frame 3 reads elements 6 and 7. Dividing by 32768 maps -32768 to exactly -1 and keeps
      // 32767 just below 1.
      out[0][i] = interleaved[2 * (first + i)] / 32768.0f;
      out[1][i] = interleaved[2 * (first + i) + 1] / 32768.0f;
    }
  };
  if (!EncodeOggFile(path, static_cast<int64_t>(interleaved.size() / 2), settings, source, &error)) {
    throw std::runtime_error(error);
  }
}

}  // namespace sound
