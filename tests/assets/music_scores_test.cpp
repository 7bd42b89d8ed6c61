// The music loops measured from their scores, part by part, against the stage that plays them: each stage
// loop comes to the end of a phrase where the stage stops it, its melody comes in at once, and the band is
// balanced so that the melody leads.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/assets/loudness.h"
#include "tools/band.h"
#include "tools/heard_window.h"

namespace {

constexpr int kStepsPerBeat = 4;  // sixteenths

// The ticks each clip plays in a game that goes its whole way: the cue ticks to the stop ticks, and music4
// to the earliest goal, when the gate has opened.
struct WindowCase {
  int32_t SoundTable::*clip;
  int32_t ticks;
};
const WindowCase kWindowCases[] = {{&SoundTable::music1, 749}, {&SoundTable::music2, 949},
                                   {&SoundTable::music3, 949}, {&SoundTable::music4, 1500},
                                   {&SoundTable::music5, 0},   {&SoundTable::chime, 0}};

TEST(HeardWindow, CountsTheTicksFromEachCueToItsStop) {
  for (const WindowCase& c : kWindowCases) {
    EXPECT_EQ(sound::HeardTicks(c.clip), c.ticks);
    EXPECT_EQ(sound::HeardFrames(c.clip), int64_t{c.ticks} * 735);
  }
}

class MusicLoop : public testing::TestWithParam<sound::Song> {};

TEST_P(MusicLoop, TheStageStopsItWithinABeatOfAPhraseEnd) {
  const sound::Song& song = GetParam();
  const int64_t heard = sound::HeardFrames(song.clip);
  if (heard == 0) GTEST_SKIP() << song.file << " is not played by the stage clock";
  const double stop = heard * song.bpm / (15.0 * 44100);  // in sixteenths
  double nearest = -1e9;
  for (int end : sound::PhraseEnds(song.melody)) {
    if (std::abs(end - stop) < std::abs(nearest - stop)) nearest = end;
  }
  EXPECT_LE(std::abs(nearest - stop), kStepsPerBeat) << song.file << ": the stage stops it at sixteenth "
                                                     << stop << ", the nearest phrase ends at " << nearest;
}

TEST_P(MusicLoop, ItsMelodyComesInWithinTwoBars) {
  const sound::Song& song = GetParam();
  const int first = sound::FirstNote(song.melody);
  EXPECT_GE(first, 0) << song.file;
  EXPECT_LT(first, 2 * 16) << song.file;
}

// Each part alone, in LU against the melody with its echo.
TEST_P(MusicLoop, TheBassSitsThreeDbUnderTheMelodyAndTheArpeggioWithinEight) {
  const sound::Song& song = GetParam();
  std::map<std::string, double> parts;
  for (const sound::SongPart& part : sound::RenderParts(song))
    parts[part.name] = loudness::Integrated(part.mix);
  const double melody = parts.at("melody");
  EXPECT_NEAR(parts.at("bass") - melody, -3.0, 1.0) << song.file << ": the bass";
  EXPECT_GE(parts.at("arpeggio") - melody, -8.0) << song.file << ": the arpeggio";
  for (const auto& [name, lufs] : parts) {
    if (name != "melody") {
      EXPECT_LT(lufs, melody) << song.file << ": the " << name << " drowns the melody";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Songs, MusicLoop, testing::ValuesIn(sound::Songs()),
                         [](const testing::TestParamInfo<sound::Song>& info) {
                           return info.param.file.substr(0, info.param.file.find('.'));
                         });

}  // namespace
