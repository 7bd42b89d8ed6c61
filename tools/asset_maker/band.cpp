/*
 * Turns songs written as text scores and chord names into finished music loops. OverChords and
 * OverHarmony write score text from chords and a pattern. Songs gathers the scores in the order of
 * the sound table, and MusicLoops renders each through RenderSong, which adds up the parts from
 * RawParts, softens the sum and finishes it. ChordsOf and the melody feed EchoNotes, which places
 * the echoes where they do not clash with a coming chord. Positions are counted in steps, 16 to
 * the bar, and Grid turns them into frames.
 */
#include "tools/asset_maker/band.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "game/state/asset_table.h"
#include "tools/asset_maker/by_file.h"
#include "tools/asset_maker/scores.h"
#include "tools/asset_maker/sounds.h"

namespace sound {
namespace {

constexpr int kStepsPerBar = 16;
constexpr int kMusicRms = 4000;
constexpr int kPeakLimit = 21000;  // about -3.9 dBFS: room for the codec's overshoots

struct Chord {
  int root;                // pitch class, 0 = C
  int bass;                // pitch class of the bass note
  std::vector<int> steps;  // semitones above the root, the root's 0 first
};

// Reads a note letter with an optional # or b at `i` and leaves `i` just after it, where the
// caller reads on. A flat adds 11 rather than taking 1 away, so the sum stays positive: Bb is 11 +
// 11 = 22, and 22 % 12 = 10.
int PitchClass(const std::string& name, size_t& i) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (i >= name.size() || name[i] < 'A' || name[i] > 'G') throw std::runtime_error("bad chord: " + name);
  int pc = kSemitone[name[i++] - 'A'];
  if (i < name.size() && name[i] == '#') pc += 1, ++i;
  if (i < name.size() && name[i] == 'b') pc += 11, ++i;
  return pc % 12;
}

// Splits a name into root, quality and an optional bass after a slash. F#m7/C# gives root 6, the
// steps 0, 3, 7, 10 and bass 1. A quality missing from the table, or anything after the bass note,
// throws, so a slip in a score stops the run.
Chord ParseChord(const std::string& name) {
  // The steps need not ascend: add9 keeps its ninth as 2, within the octave, and OverChords sorts
  // the pitches later.
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},  {"dim7", {0, 3, 6, 9}},  {"aug", {0, 4, 8}},
      {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}}, {"m7b5", {0, 3, 6, 10}}, {"add9", {0, 4, 7, 2}},
      {"madd9", {0, 3, 7, 2}}, {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}},    {"mmaj7", {0, 3, 7, 11}},
  };
  size_t i = 0;
  Chord chord;
  chord.root = PitchClass(name, i);
  const size_t slash = name.find('/', i);
  const auto quality =
      kQualities.find(name.substr(i, slash == std::string::npos ? std::string::npos : slash - i));
  if (quality == kQualities.end()) throw std::runtime_error("unknown chord: " + name);
  chord.steps = quality->second;
  chord.bass = chord.root;
  if (slash != std::string::npos) {
    size_t j = slash + 1;
    chord.bass = PitchClass(name, j);
    if (j != name.size()) throw std::runtime_error("bad chord: " + name);
  }
  return chord;
}

// Octaves are numbered so that pitch 60 is C4. The pitch must not be negative, as it indexes the
// table.
std::string NoteName(int pitch) {
  static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return std::string(kNames[pitch % 12]) + std::to_string(pitch / 12 - 1);
}

// The lowest pitch of pitch class `pc` at or above `lowest`.
int Above(int pc, int lowest) { return lowest + ((pc - lowest) % 12 + 12) % 12; }

std::vector<std::string> Tokens(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Each melody note can return twice, one and two delays after it was struck.
constexpr int kEchoRepeats = 2;

// Compares pitch classes only, so the octave does not matter: a distance of 11 is a semitone the
// other way round. Pitch 60 against class 11 gives 49 % 12 = 1, a clash.
bool ASemitoneApart(int pitch, const std::vector<int>& pitchClasses) {
  for (int pc : pitchClasses) {
    const int apart = ((pitch - pc) % 12 + 12) % 12;
    if (apart == 1 || apart == 11) return true;
  }
  return false;
}

// A chord as the echo must leave it alone: where it comes, its tones, and the melody's note on its
// downbeat.
struct Change {
  int step;
  int64_t at;
  std::vector<int> heard;
};

std::vector<Change> Changes(const Song& song) {
  const Grid grid{song.bpm};
  const std::vector<ScoreNote> melody = ScoreNotes(song.melody);
  const int loopSteps = (song.bars + song.restBars) * kStepsPerBar;
  std::vector<ChordAt> chords = ChordsOf(song);
  // Where the loop comes round, its first chord comes again.
  if (!chords.empty()) chords.push_back({loopSteps, chords.front().pitchClasses});
  std::vector<Change> changes;
  for (const ChordAt& chord : chords) {
    Change change{chord.step, grid.At(chord.step), chord.pitchClasses};
    // The chord added for the loop's return stands at loopSteps, past the end of the melody; the
    // remainder sends its lookup back to step 0.
    const int from = chord.step % loopSteps;
    for (const ScoreNote& note : melody) {
      // Takes in a note struck earlier and still held over the downbeat, not just one that starts
      // there.
      if (note.step <= from && note.step + note.steps > from) change.heard.push_back(note.pitch % 12);
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

// Adds the echoes to the melody's own mix, played by the lead instrument at a lower volume; a
// level of 256 would be the lead's full volume.
void AddEchoes(Mix& melody, const Song& song, bool loop) {
  for (const EchoNote& echo : EchoNotes(song)) {
    Instrument quieter = song.lead;
    quieter.volume = song.lead.volume * echo.level / 256;
    AddNote(melody, quieter, {echo.start, echo.length, echo.pitch, echo.pitch}, loop);
  }
}

// Every part alone before the output stage; the names as RenderParts gives them.
std::vector<SongPart> RawParts(const Song& song, bool loop) {
  const Grid grid{song.bpm};
  const int steps = song.bars * kStepsPerBar;
  const int64_t frames = SongFrames(song);
  // Every score must fill exactly the song's bars, rest bars not counted. A part that is short or
  // long would drift against the others, so it throws with the file and both lengths.
  auto check = [&](int got, const std::string& part) {
    if (got != steps)
      throw std::runtime_error(song.file + ": the " + part + " lasts " + std::to_string(got) +
                               " steps, the loop " + std::to_string(steps));
  };
  std::vector<SongPart> parts;
  int harmonySteps = 0;
  // Each chord of a half run takes 8 steps, and one of any other run a whole bar.
  for (const ChordRun& run : song.harmony)
    harmonySteps +=
        static_cast<int>(run.chords.size()) * (run.span == Span::kHalf ? kStepsPerBar / 2 : kStepsPerBar);
  check(harmonySteps, "harmony");
  parts.push_back({"melody", Mix(frames)});
  check(AddScore(parts.back().mix, song.lead, song.melody, grid, loop), "melody");
  // Must come while the melody is still the last part, since parts.back() is what receives the
  // echoes.
  AddEchoes(parts.back().mix, song, loop);
  if (!song.secondScore.empty()) {
    parts.push_back({"second", Mix(frames)});
    check(AddScore(parts.back().mix, song.second, song.secondScore, grid, loop), "second voice");
  }
  parts.push_back({"bass", Mix(frames)});
  check(AddScore(parts.back().mix, song.bass, song.bassScore, grid, loop), "bass");
  parts.push_back({"arpeggio", Mix(frames)});
  check(AddScore(parts.back().mix, song.arp, song.arpScore, grid, loop), "arpeggio");
  parts.push_back({"drums", Mix(frames)});
  check(AddDrums(parts.back().mix, song.drums, grid, song.drumVolume, loop), "drum part");
  if (!song.barLevels.empty()) {
    if (static_cast<int>(song.barLevels.size()) != song.bars)
      throw std::runtime_error(song.file + ": a level for each bar, " + std::to_string(song.bars));
    for (SongPart& part : parts) {
      for (int bar = 0; bar < song.bars; ++bar) {
        const int64_t from = grid.At(bar * kStepsPerBar), to = grid.At((bar + 1) * kStepsPerBar);
        // The level glides from this bar's value to the next one's, and the last bar glides to the
        // first bar's, so the loop comes round without a jump. From 128 to 256 it is 192 halfway,
        // where a sample of 1000 becomes 750. The rest bars lie outside these ranges and are not
        // scaled.
        const int64_t start = song.barLevels[bar], end = song.barLevels[(bar + 1) % song.bars];
        for (int64_t i = from; i < to; ++i) {
          const int64_t level = start + (end - start) * (i - from) / (to - from);
          part.mix.left[i] = static_cast<int32_t>(part.mix.left[i] * level / 256);
          part.mix.right[i] = static_cast<int32_t>(part.mix.right[i] * level / 256);
        }
      }
    }
  }
  return parts;
}

}  // namespace

// Writes the pattern once for each chord, with its symbols replaced by notes: R is the bass, O its
// octave, F a fifth or the nearest tone to it, and 1 to 4 the chord's tones from the lowest up.
// For C with `lowest` 60 and `bassLowest` 36, "R:4 1:2" becomes "C2:4 C4:2 | ".
std::string OverChords(const std::vector<std::string>& chords, const std::string& pattern, int lowest,
                       int bassLowest) {
  std::string out;
  for (const std::string& name : chords) {
    const Chord chord = ParseChord(name);
    std::vector<int> tones;
    for (int step : chord.steps) tones.push_back(Above(chord.root + step, lowest));
    // Each tone lies within the octave from `lowest`, so after sorting, 1 is the lowest tone and
    // not necessarily the root: F from 60 gives 60, 65, 69.
    std::sort(tones.begin(), tones.end());
    // A triad repeats its lowest tone an octave up, so that a pattern may use 4 over any chord.
    if (tones.size() == 3) tones.push_back(tones[0] + 12);
    const int bass = Above(chord.bass, bassLowest);
    // F: the chord's tone nearest a fifth above the bass (the fifth itself over the root; over another
    // bass note, a tone of the chord rather than a fifth that would clash with it).
    int fifth = 0;
    for (int step : chord.steps) {
      const int above = ((chord.root + step - chord.bass) % 12 + 12) % 12;
      // For C/E the tones lie 8, 0 and 3 above the bass, and 8 is nearest to 7, so F plays the C.
      // On a tie the tone listed first stays.
      if (std::abs(above - 7) < std::abs(fifth - 7)) fifth = above;
    }
    fifth += bass;
    for (const std::string& token : Tokens(pattern)) {
      const size_t colon = token.find(':');
      const std::string name = token.substr(0, colon);
      const std::string length = colon == std::string::npos ? "" : token.substr(colon);
      // Stays -1 for a token that is no chord symbol, which then goes to the output unchanged,
      // length included.
      int pitch = -1;
      if (name == "R") pitch = bass;
      if (name == "F") pitch = fifth;
      if (name == "O") pitch = bass + 12;
      if (name.size() == 1 && name[0] >= '1' && name[0] <= '4') pitch = tones[name[0] - '1'];
      out += (pitch >= 0 ? NoteName(pitch) + length : token) + " ";
    }
    out += "| ";
  }
  return out;
}

// Picks the pattern by how long the run's chords last; a held run falls back to the bar pattern
// when no held one is given. The half pattern should fill 8 steps and the others 16, or the length
// check in RawParts throws.
std::string OverHarmony(const Harmony& harmony, const Patterns& patterns, int lowest, int bassLowest) {
  std::string out;
  for (const ChordRun& run : harmony) {
    const std::string& pattern = run.span == Span::kHalf                             ? patterns.half
                                 : run.span == Span::kHeld && !patterns.held.empty() ? patterns.held
                                                                                     : patterns.bar;
    out += OverChords(run.chords, pattern, lowest, bassLowest);
  }
  return out;
}

// The space after each copy keeps its last token apart from the next copy's first. Zero or fewer
// copies give an empty string.
std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s + " ";
  return out;
}

// The length of the whole loop, rest bars included, so it can be longer than the scores.
int64_t SongFrames(const Song& song) { return Grid{song.bpm}.At((song.bars + song.restBars) * kStepsPerBar); }

std::vector<ChordAt> ChordsOf(const Song& song) {
  std::vector<ChordAt> out;
  int step = 0;
  for (const ChordRun& run : song.harmony) {
    for (const std::string& name : run.chords) {
      const Chord chord = ParseChord(name);
      ChordAt at{step, {}};
      for (int tone : chord.steps) at.pitchClasses.push_back((chord.root + tone) % 12);
      // A slash bass that is not one of the chord's tones sounds too, so it joins the list: C/D
      // gives 0, 4, 7, 2, while C/E adds nothing.
      if (std::find(at.pitchClasses.begin(), at.pitchClasses.end(), chord.bass) == at.pitchClasses.end())
        at.pitchClasses.push_back(chord.bass);
      out.push_back(std::move(at));
      step += run.span == Span::kHalf ? kStepsPerBar / 2 : kStepsPerBar;
    }
  }
  return out;
}

// Lists the melody's echoes, each shortened or dropped when it would ring a semitone away from
// something heard at a later chord change. With an echoGain of 128 the two repeats have the levels
// 128 and 64.
std::vector<EchoNote> EchoNotes(const Song& song) {
  const Grid grid{song.bpm};
  const int64_t delay = grid.At(song.echoSteps);
  const std::vector<Change> changes = Changes(song);
  std::vector<EchoNote> out;
  int level = 256;
  for (int repeat = 1; repeat <= kEchoRepeats; ++repeat) {
    level = level * song.echoGain / 256;
    for (const ScoreNote& note : ScoreNotes(song.melody)) {
      const int64_t struck = grid.At(note.step);
      EchoNote echo{struck, struck + repeat * delay, grid.At(note.step + note.steps) - struck - song.lead.gap,
                    note.pitch, level};
      bool kept = true;
      for (const Change& change : changes) {
        // Passes over the chords up to the note's own start, which the melody was written against,
        // and those that come once the echo has died away.
        if (change.step <= note.step || change.at >= echo.start + echo.length + song.lead.release) continue;
        if (!ASemitoneApart(note.pitch, change.heard)) continue;
        // Its release ends as the chord comes; too close to the chord for that, it is left out.
        kept = echo.start + song.lead.release <= change.at;
        // With a start of 1000, a length of 500, a release of 100 and a clashing chord at 1400,
        // the length becomes 300: the echo ends at 1300 and is silent by 1400. The changes are in
        // time order, so the first clash decides and the search can stop.
        echo.length = std::min(echo.length, change.at - song.lead.release - echo.start);
        break;
      }
      if (kept) out.push_back(echo);
    }
  }
  return out;
}

// Softens each part by itself, so that it can be heard alone; RenderSong starts from the raw parts
// instead and softens their sum once.
std::vector<SongPart> RenderParts(const Song& song, bool loop) {
  std::vector<SongPart> parts = RawParts(song, loop);
  for (SongPart& part : parts) Soften(part.mix, loop);
  return parts;
}

std::vector<int16_t> RenderSong(const Song& song) {
  Mix mix(SongFrames(song));
  for (const SongPart& part : RawParts(song, true)) {
    for (int64_t i = 0; i < mix.frames(); ++i) {
      mix.left[i] += part.mix.left[i];
      mix.right[i] += part.mix.right[i];
    }
  }
  Soften(mix, true);
  // The last argument is the frame where the played bars end, which comes before the end of the
  // mix when the song has rest bars.
  return Finish(mix, kMusicRms, kPeakLimit, true, Grid{song.bpm}.At(song.bars * kStepsPerBar));
}

std::vector<Song> Songs() {
  // The score of each looped music, by its file.
  std::map<std::string, Song (*)()> scores = {
      {"bgm.ogg", CalmWalk},     {"bgm2.ogg", SomethingComing}, {"bgm3.ogg", PoweredUp},
      {"bgm4.ogg", LastStretch}, {"bgm5.ogg", WayOut},
  };
  std::vector<std::string> files;
  for (const SoundRow& row : kSoundRows) {
    // Only looped music has a score here; rows with any other use are passed over.
    if (row.use == SoundUse::kLoopedMusic) files.push_back(row.file);
  }
  std::vector<Song> songs;
  for (const auto& [file, score] : assets::InTableOrder(std::move(scores), files)) {
    Song song = score();
    // The file name is set here from the table's row, and RawParts needs it to name the song in
    // its errors.
    song.file = file;
    song.clip = ClipOf(file);
    songs.push_back(std::move(song));
  }
  return songs;
}

std::vector<SoundFile> MusicLoops() {
  std::vector<SoundFile> out;
  for (const Song& song : Songs()) out.push_back({song.file, RenderSong(song)});
  return out;
}

}  // namespace sound
