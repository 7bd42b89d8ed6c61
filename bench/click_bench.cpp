// The stops in a recorded game's sound (yokero-sim --trace and --wav): at every stop of a playing music
// that silence follows, how far the sound jumps in one sample at the stop and how long it takes to fall
// silent. A stop that cuts the wave jumps by the music's level in one sample: a click.
//
//   click_bench TRACE WAV      prints one line per stop: "time jump_percent silent_after_ms"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kTicksPerFrame = 735;  // a tick's calls come one frame after the previous object's time
constexpr int64_t kLook = 16 * 44;       // silence must follow within 16 ms, before the next tick's sounds

std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The clip named in a call such as ["StopSoundClip","music1"] starting at `at`.
std::string ClipAt(const std::string& line, size_t at) {
  const size_t open = line.find(",\"", at) + 2;
  return line.substr(open, line.find('"', open) - open);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: click_bench TRACE WAV\n");
    return 2;
  }
  std::istringstream trace(Slurp(argv[1]));
  const std::string wav = Slurp(argv[2]);
  std::vector<int> samples;  // interleaved stereo
  for (size_t at = 44; at + 2 <= wav.size(); at += 2) {
    samples.push_back(
        static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
  }
  const auto frames = static_cast<int64_t>(samples.size() / 2);
  auto silent = [&samples](int64_t frame) { return samples[2 * frame] == 0 && samples[2 * frame + 1] == 0; };
  auto jump = [&samples](int64_t frame) {
    return std::max(std::abs(samples[2 * frame] - samples[2 * frame - 2]),
                    std::abs(samples[2 * frame + 1] - samples[2 * frame - 1]));
  };
  std::set<std::string> playing;
  int64_t tick = 0;
  for (std::string line; std::getline(trace, line);) {
    for (size_t at = line.find("[\"PlaySoundClip\",\"music"); at != std::string::npos;
         at = line.find("[\"PlaySoundClip\",\"music", at + 1)) {
      playing.insert(ClipAt(line, at));
    }
    for (size_t at = line.find("[\"StopSoundClip\",\"music"); at != std::string::npos;
         at = line.find("[\"StopSoundClip\",\"music", at + 1)) {
      if (playing.erase(ClipAt(line, at)) == 0 || tick < 1 || tick + kLook >= frames) continue;
      int64_t last = tick - 1;
      for (int64_t i = tick; i < tick + kLook; ++i) last = silent(i) ? last : i;
      if (last == tick + kLook - 1) continue;  // another sound starts with the stop
      std::printf("%lld %.2f %.2f\n", static_cast<long long>(tick), jump(tick) * 100.0 / 32768,
                  (last - tick + 1) / 44.1);
    }
    const size_t t = line.find("\"t\":");
    if (t != std::string::npos) tick = std::atoll(line.c_str() + t + 4) + kTicksPerFrame;
  }
  return 0;
}
