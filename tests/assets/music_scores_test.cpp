// The music loops measured from their scores, part by part, against the stage that plays them: each stage
// loop comes to the end of a phrase where the stage stops it, has died away by then and stays silent for a
// bar after it, its melody comes in at once, nothing of its end is heard at its first start, the band is
// balanced so that the melody leads, the lead's echo rings into no new chord a semitone off, music4 is
// loudest at the gate, and no two loops open with the same tune.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/assets/loudness.h"
#include "tools/asset_maker/band.h"
#include "tools/asset_maker/heard_window.h"

namespace {

constexpr int kStepsPerBeat = 4;  // sixteenths
// In the last 150 ms before the stage stops a loop, its ending has died away at least this far under the
// loop's average: the stop falls into the ending's decay instead of cutting the music off.
constexpr int64_t kBeforeStopFrames = 44100 * 150 / 1000;
constexpr double kBeforeStopDropDb = 20.0;
// In the first 0.5 s of a loop, what sounds on from its end (notes, releases, echoes that run past the end
// and come back in at the start) lies at least this far under the loop's average: the first play of a
// loop carries no tail of a music not yet heard.
constexpr int64_t kFirstPlayFrames = 44100 / 2;
constexpr double kWrappedTailDropDb = 25.0;
// What counts as silence in a loop: this far under its average.
constexpr double kSilentDb = 60.0;

// The mean square of both channels from frame `from` for `count` frames.
double MeanSquare(const std::vector<int32_t>& left, const std::vector<int32_t>& right, int64_t from,
                  int64_t count) {
  double sum = 0;
  for (int64_t i = from; i < from + count; ++i)
    sum += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
  return sum / (2.0 * static_cast<double>(count));
}

double Db(double ratio) { return 10 * std::log10(ratio + 1e-30); }

// Every part of the band together, before the final gain.
sound::Mix Together(const sound::Song& song, bool loop) {
  sound::Mix mix(sound::SongFrames(song));
  for (const sound::SongPart& part : sound::RenderParts(song, loop)) {
    for (int64_t i = 0; i < mix.frames(); ++i) {
      mix.left[i] += part.mix.left[i];
      mix.right[i] += part.mix.right[i];
    }
  }
  return mix;
}

const sound::Song& SongOf(int32_t SoundTable::*clip) {
  static const std::vector<sound::Song> songs = sound::Songs();
  return *std::find_if(songs.begin(), songs.end(), [&](const sound::Song& s) { return s.clip == clip; });
}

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
  const std::vector<sound::ScoreNote> notes = sound::ScoreNotes(song.melody);
  ASSERT_FALSE(notes.empty()) << song.file;
  EXPECT_LT(notes.front().step, 2 * 16) << song.file;
}

// What sounds past the loop's end and comes back in at its start: the whole band looped, minus the same
// band cut at the end.
TEST_P(MusicLoop, ItsFirstPlayCarriesNoTailOfItsEnd) {
  const sound::Song& song = GetParam();
  const sound::Mix looped = Together(song, true), cut = Together(song, false);
  std::vector<int32_t> left(kFirstPlayFrames), right(kFirstPlayFrames);
  for (int64_t i = 0; i < kFirstPlayFrames; ++i) {
    left[i] = looped.left[i] - cut.left[i];
    right[i] = looped.right[i] - cut.right[i];
  }
  const double whole = MeanSquare(looped.left, looped.right, 0, looped.frames());
  EXPECT_LT(Db(MeanSquare(left, right, 0, kFirstPlayFrames) / whole), -kWrappedTailDropDb)
      << song.file << ": its end sounds on into its start";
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

// The pitch classes (0 = C) of the band's notes that sound in the first beat from `step`, and of the melody's
// note that sounds at `step`.
std::vector<int> HeardOnDownbeat(const sound::Song& song, int step) {
  std::vector<int> heard;
  for (const std::string* score : {&song.melody, &song.secondScore, &song.bassScore, &song.arpScore}) {
    const int beat = score == &song.melody ? 1 : kStepsPerBeat;
    for (const sound::ScoreNote& note : sound::ScoreNotes(*score)) {
      if (note.step < step + beat && note.step + note.steps > step) heard.push_back(note.pitch % 12);
    }
  }
  return heard;
}

// The lead's echo rings on after each note; where a new chord comes, what still rings of the notes before it
// (or starts in the chord's first beat) is no minor second or major seventh from the band's notes in that
// beat, nor from the melody's note on the downbeat.
TEST_P(MusicLoop, NoEchoRingsASemitoneFromANewChordOnItsDownbeat) {
  const sound::Song& song = GetParam();
  const sound::Grid grid{song.bpm};
  const int64_t frames = sound::SongFrames(song);
  const std::vector<sound::ChordAt> chords = sound::ChordsOf(song);
  ASSERT_FALSE(chords.empty()) << song.file;
  const std::vector<sound::EchoNote> echoes = sound::EchoNotes(song);
  for (const sound::ChordAt& chord : chords) {
    const std::vector<int> heard = HeardOnDownbeat(song, chord.step);
    const int64_t from = grid.At(chord.step), to = grid.At(chord.step + kStepsPerBeat);
    for (const sound::EchoNote& echo : echoes) {
      // An echo past the loop's end sounds at its start.
      const int64_t start = echo.start >= frames ? echo.start - frames : echo.start;
      const int64_t end = start + echo.length + song.lead.release;
      if (echo.struck >= from || start >= to || end <= from) continue;
      for (int pc : heard) {
        const int apart = ((echo.pitch - pc) % 12 + 12) % 12;
        EXPECT_TRUE(apart != 1 && apart != 11) << song.file << ", bar " << chord.step / 16 + 1 << " step "
                                               << chord.step % 16 << ": an echo of MIDI note " << echo.pitch
                                               << " (" << echo.level << "/256) over pitch class " << pc;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Songs, MusicLoop, testing::ValuesIn(sound::Songs()),
                         [](const testing::TestParamInfo<sound::Song>& info) {
                           return info.param.file.substr(0, info.param.file.find('.'));
                         });

// The loops that the Stage clock stops (music4 plays on until the goal).
class StoppedLoop : public testing::TestWithParam<int32_t SoundTable::*> {};

TEST_P(StoppedLoop, HasDiedAwayWhenTheStageStopsIt) {
  const sound::Song& song = SongOf(GetParam());
  const std::vector<int16_t> samples = sound::RenderSong(song);
  std::vector<int32_t> left(samples.size() / 2), right(samples.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = samples[2 * i], right[i] = samples[2 * i + 1];
  const int64_t stop = sound::HeardFrames(song.clip);
  ASSERT_LE(stop, static_cast<int64_t>(left.size())) << song.file << " ends before the stage stops it";
  const double whole = MeanSquare(left, right, 0, static_cast<int64_t>(left.size()));
  EXPECT_LT(Db(MeanSquare(left, right, stop - kBeforeStopFrames, kBeforeStopFrames) / whole),
            -kBeforeStopDropDb)
      << song.file << " is still playing when the stage stops it";
}

// A stop that comes late, as it does when the game's ticks fall behind the sound device, still falls into
// silence: from kBeforeStopFrames before the stop to a whole bar after it, the loop is silent and has not
// come round to its opening.
TEST_P(StoppedLoop, StaysSilentForABarAfterTheStop) {
  const sound::Song& song = SongOf(GetParam());
  const std::vector<int16_t> samples = sound::RenderSong(song);
  std::vector<int32_t> left(samples.size() / 2), right(samples.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = samples[2 * i], right[i] = samples[2 * i + 1];
  const int64_t stop = sound::HeardFrames(song.clip);
  const int64_t bar = (16 * 15 * 44100 + song.bpm - 1) / song.bpm;
  const int64_t from = stop - kBeforeStopFrames, to = stop + bar;
  ASSERT_LE(to, static_cast<int64_t>(left.size()))
      << song.file << " comes round less than a bar after its stop";
  const double whole = MeanSquare(left, right, 0, static_cast<int64_t>(left.size()));
  EXPECT_LT(Db(MeanSquare(left, right, from, to - from) / whole), -kSilentDb)
      << song.file << " sounds within a bar after the stop";
}

INSTANTIATE_TEST_SUITE_P(Table, StoppedLoop,
                         testing::Values(&SoundTable::music1, &SoundTable::music2, &SoundTable::music3),
                         [](const testing::TestParamInfo<int32_t SoundTable::*>& info) {
                           return SongOf(info.param).file.substr(0, SongOf(info.param).file.find('.'));
                         });

// music4 grows as its lead climbs to the C major bar that lands as the gate opens: that bar is the loudest
// of the loop, at least kGateLiftLu over the four bars under the rescue's chime (bars 13 to 16).
constexpr double kGateLiftLu = 1.0;

TEST(GateBar, IsTheLoudestBarOfMusic4) {
  const sound::Song& song = SongOf(&SoundTable::music4);
  const std::vector<int16_t> samples = sound::RenderSong(song);
  const sound::Grid grid{song.bpm};
  auto loudness = [&](int firstBar, int bars) {
    const int64_t from = grid.At(firstBar * 16), to = grid.At((firstBar + bars) * 16);
    return loudness::Integrated(std::vector<int16_t>(samples.begin() + 2 * from, samples.begin() + 2 * to));
  };
  // The gate opens at the end of this bar (counted from 0).
  const int gate = static_cast<int>((sound::HeardFrames(song.clip) - 1) / grid.At(16));
  const std::vector<sound::ChordAt> chords = sound::ChordsOf(song);
  const auto chord =
      std::find_if(chords.begin(), chords.end(), [&](const auto& c) { return c.step == gate * 16; });
  ASSERT_NE(chord, chords.end()) << "no chord comes with the gate's bar";
  EXPECT_EQ(chord->pitchClasses, (std::vector<int>{0, 4, 7})) << "the gate's bar is no longer C major";
  const double gateLufs = loudness(gate, 1);
  for (int bar = 0; bar < song.bars; ++bar) {
    if (bar != gate) {
      EXPECT_LT(loudness(bar, 1), gateLufs) << "bar " << bar + 1 << " against the gate's";
    }
  }
  EXPECT_GE(gateLufs - loudness(12, 4), kGateLiftLu) << "the gate's bar against bars 13 to 16";
}

// A loop's opening: the intervals of its melody's first bar from its first note (the tune, in whatever
// key) and where in the bar each note starts (the rhythm).
struct Opening {
  std::vector<int> intervals;
  std::vector<int> onsets;
};

Opening OpeningOf(const sound::Song& song) {
  const std::vector<sound::ScoreNote> notes = sound::ScoreNotes(song.melody);
  Opening opening;
  for (const sound::ScoreNote& note : notes) {
    if (note.step >= notes.front().step + 16) break;
    opening.intervals.push_back(note.pitch - notes.front().pitch);
    opening.onsets.push_back(note.step - notes.front().step);
  }
  return opening;
}

TEST(MusicLoops, NoTwoOpenWithTheSameTuneOrTheSameRhythm) {
  const std::vector<sound::Song> songs = sound::Songs();
  for (size_t i = 0; i < songs.size(); ++i) {
    for (size_t j = i + 1; j < songs.size(); ++j) {
      const Opening a = OpeningOf(songs[i]), b = OpeningOf(songs[j]);
      EXPECT_NE(a.intervals, b.intervals) << songs[i].file << " and " << songs[j].file << " open alike";
      EXPECT_NE(a.onsets, b.onsets) << songs[i].file << " and " << songs[j].file << " open in one rhythm";
    }
  }
}

}  // namespace
