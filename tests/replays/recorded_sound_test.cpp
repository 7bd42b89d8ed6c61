// The sound of a recorded game (--wav): decoded in step with virtual time, so the same script gives the
// same samples on every run, and every music the game stops is silent 5 ms later: the stage stops each
// one in the silence after its ending, and a music still sounding would fade out over those 5 ms instead
// of jumping to silence in one sample (a click).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "sim_process.h"
#include "tests/support/test_paths.h"
#include "trace_reader.h"

namespace {

const std::string kReplays = test_paths::ReplaysDir();
const std::string kOut = test_paths::OutputDir("replays");
constexpr int kHeaderBytes = 44;
constexpr int64_t kTicksPerMs = 44100 / 1000;
constexpr int64_t kTicksPerFrame = 735;

// The left channel of a 16-bit stereo WAV file.
std::vector<int> LeftChannel(const std::string& wav) {
  std::vector<int> left;
  for (size_t at = kHeaderBytes; at + 4 <= wav.size(); at += 4) {
    left.push_back(
        static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
  }
  return left;
}

// The virtual times at which the game stopped a music that played. A trace object lists the calls of
// the tick after the previous one, which began once that one's present had added a frame's time; the
// stops come before any wait of their tick. (The game also stops music that is not playing.)
std::vector<int64_t> MusicStops(const std::string& trace) {
  std::vector<Json> objects;
  std::string error;
  EXPECT_TRUE(ParseJsonLines(trace, &objects, &error)) << error;
  std::vector<int64_t> stops;
  std::set<std::string> playing;
  int64_t tick = 0;
  for (const Json& object : objects) {
    for (const Json& call : object["calls"].items) {
      const std::string& op = call[size_t{0}].text;
      const std::string& clip = call[size_t{1}].text;
      if (clip.rfind("music", 0) != 0) continue;
      if (op == "PlaySoundClip") playing.insert(clip);
      if (op == "StopSoundClip" && playing.erase(clip) > 0) stops.push_back(tick);
    }
    tick = object["t"].number + kTicksPerFrame;
  }
  return stops;
}

TEST(RecordedSound, IsTheSameOnEveryRunAndEveryStopIsSilentFiveMillisecondsLater) {
  const std::string script = kReplays + "/win.script";
  const SimResult first = RunSim(script, kOut + "/sound1.jsonl", {"--wav", kOut + "/sound1.wav"});
  const SimResult second = RunSim(script, kOut + "/sound2.jsonl", {"--wav", kOut + "/sound2.wav"});
  ASSERT_EQ(first.status, 0) << first.stderrText;
  const std::string wav = ReadWholeFile(kOut + "/sound1.wav");
  EXPECT_TRUE(wav == ReadWholeFile(kOut + "/sound2.wav")) << "two runs of one script sound different";

  const std::vector<int> left = LeftChannel(wav);
  int silenced = 0;
  for (int64_t t : MusicStops(first.trace)) {
    // At the music changes the chime follows a tick later, leaving room for silence; at the goal the
    // clear jingle starts in the same tick.
    int64_t last = t - 1;
    for (int64_t i = t; i < t + 16 * kTicksPerMs; ++i) last = left[i] != 0 ? i : last;
    if (last >= t + 16 * kTicksPerMs - 1) continue;
    ++silenced;
    SCOPED_TRACE("the stop at virtual time " + std::to_string(t));
    EXPECT_LE(last - t + 1, 6 * kTicksPerMs);
    // What still sounded at the stop fades out, never drops to silence at once.
    if (last >= t) {
      EXPECT_GE(last - t + 1, 4 * kTicksPerMs);
    }
  }
  EXPECT_EQ(silenced, 3) << "the three music changes of a whole stage";
  // The close ends the game on the Ending screen with its music playing: KitEnd fades it out too, the
  // recording's last sample at a 220th of the music's level.
  ASSERT_GT(left.size(), 300u);
  EXPECT_NE(left[left.size() - 221], 0);
  EXPECT_LE(std::abs(left.back()), 32767 / 220);
}

}  // namespace
