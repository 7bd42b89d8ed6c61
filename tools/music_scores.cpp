// The five music loops of the stage and the ending, written as chords, melodies and drum patterns.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sounds.h"
#include "tools/synth.h"

namespace sound {
namespace {

// Note names without lengths: OverChords puts them where the placeholders stand, and the pattern
// supplies the ":n" that follows.
struct Chord {
  const char* root;      // R in a pattern: the bass note
  const char* fifth;     // F
  const char* upper;     // O: the root an octave up
  const char* tones[3];  // 1, 2, 3: the chord for arpeggios
};

// Built on the first call and shared by later ones. In every row the first arpeggio tone is the
// same note as the upper root, and the other two rise from it, so a new row should keep the
// arpeggio above the bass root and fifth.
const std::map<std::string, Chord>& Chords() {
  static const std::map<std::string, Chord> chords = {
      {"Am", {"A2", "E3", "A3", {"A3", "C4", "E4"}}},      {"F", {"F2", "C3", "F3", {"F3", "A3", "C4"}}},
      {"C", {"C3", "G3", "C4", {"C4", "E4", "G4"}}},       {"G", {"G2", "D3", "G3", {"G3", "B3", "D4"}}},
      {"Dm", {"D3", "A3", "D4", {"D4", "F4", "A4"}}},      {"E", {"E2", "B2", "E3", {"E3", "G#3", "B3"}}},
      {"Bb", {"Bb2", "F3", "Bb3", {"Bb3", "D4", "F4"}}},   {"A", {"A2", "E3", "A3", {"A3", "C#4", "E4"}}},
      {"Em", {"E2", "B2", "E3", {"E3", "G3", "B3"}}},      {"D", {"D3", "A3", "D4", {"D4", "F#4", "A4"}}},
      {"B", {"B2", "F#3", "B3", {"B3", "D#4", "F#4"}}},    {"Cm", {"C3", "G3", "C4", {"C4", "Eb4", "G4"}}},
      {"Ab", {"Ab2", "Eb3", "Ab3", {"Ab3", "C4", "Eb4"}}}, {"Fm", {"F2", "C3", "F3", {"F3", "Ab3", "C4"}}},
  };
  return chords;
}

// Writes one bar of `pattern` for every chord, its placeholders R, F, O, 1, 2, 3 replaced by the chord's
// notes.
std::string OverChords(const std::vector<std::string>& chords, const std::string& pattern) {
  std::string out;
  for (const std::string& name : chords) {
    const auto found = Chords().find(name);
    if (found == Chords().end()) throw std::runtime_error("unknown chord in score: " + name);
    const Chord& c = found->second;
    // Only a token's name is a placeholder; its length after the colon stays as written.
    size_t i = 0;
    while (i < pattern.size()) {
      const char ch = pattern[i];
      // Over "Am", "R:6 F:4" becomes "A2:6 E3:4", and in "1:1" only the first 1 is replaced. Only
      // a space or the start of the pattern opens a token, so a placeholder straight after '|'
      // would stay as it is. A pattern cannot spell the note F itself: "F5:4" would turn into the
      // chord's fifth followed by "5:4".
      const bool startsToken = i == 0 || pattern[i - 1] == ' ';
      const char* note = nullptr;
      if (startsToken) {
        switch (ch) {
          case 'R':
            note = c.root;
            break;
          case 'F':
            note = c.fifth;
            break;
          case 'O':
            note = c.upper;
            break;
          case '1':
            note = c.tones[0];
            break;
          case '2':
            note = c.tones[1];
            break;
          case '3':
            note = c.tones[2];
            break;
          default:
            break;
        }
      }
      if (note) {
        out += note;
      } else {
        out += ch;
      }
      ++i;
    }
    // The spaces keep the last token of this bar apart from the first of the next.
    out += " | ";
  }
  return out;
}

// The space after each copy separates the tokens of a score. In drum patterns it must not count as
// a step, or the total checked in Render would come out too high.
std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s + " ";
  return out;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The band every loop plays with.
const Instrument kLead{Wave::kPulse25, 80, 3000, 170, 2500, 9000, -50, 700, 24};
// On the same side as kLead, with a lower peak (7000 against 9000) and a shallower wobble: 16/4096
// is about 0.4 % of the pitch.
const Instrument kBright{Wave::kPulse50, 60, 2000, 140, 2000, 7000, -50, 500, 16};
// In the centre, with no vibrato given and so none applied. The gap of 500 samples, about 11 ms,
// keeps repeated roots such as "R:2 R:2" from merging.
const Instrument kBass{Wave::kTriangle, 60, 2000, 220, 1200, 15000, 0, 500};
// Panned to the right, opposite the lead. Attack and decay take 1840 samples, after which the
// level is 60/256, under a quarter of the peak; even a one-step note of bgm4, 3780 samples less
// the gap of 300, gets that far, so the notes sound plucked.
const Instrument kArp{Wave::kPulse12, 40, 1800, 60, 900, 4500, 70, 300};

// Melody, chords and drums must each fill `bars` bars of 16 steps; with one-bar patterns that
// means one chord per bar. `lead` is a reference, so it must name an instrument that outlives the
// song, as the constants above do.
struct Song {
  const char* file;
  int bpm;  // 661500 / bpm must be whole: a sixteenth note is a whole number of samples
  int bars;
  const Instrument& lead;
  std::string melody;
  std::vector<std::string> chords;
  std::string bassPattern;
  std::string arpPattern;
  std::string drums;
  int drumVolume;
};

constexpr int kStepsPerBar = 16;
// One target for all the loops, so that a change of music is not a jump in loudness.
constexpr int kMusicRms = 4200;
constexpr int kPeakLimit = 21000;  // about -3.9 dBFS: room for the codec's overshoots

// Mixes the parts into one buffer exactly as long as the loop. Every part is added with looping
// on, so a note still ringing at the end carries on at the start.
std::vector<int16_t> Render(const Song& song) {
  // A beat lasts 60 / bpm seconds and a sixteenth a quarter of that, 15 / bpm: at 100 bpm, 661500
  // / 100 = 6615 samples.
  const int64_t step = int64_t{kRate} * 15 / song.bpm;
  // The division drops any remainder, and multiplying back reveals it: 110 bpm gives 6013, and
  // 6013 × 110 is 661430, not 661500.
  if (step * song.bpm != int64_t{kRate} * 15)
    throw std::runtime_error(std::string(song.file) + ": odd tempo");
  const int steps = song.bars * kStepsPerBar;
  Mix mix(step * steps);
  // Each part reports how many steps it lasted. One that is too short or too long would slip
  // against the others, so it stops the run with the song and part named.
  auto check = [&](int got, const char* part) {
    if (got != steps)
      throw std::runtime_error(std::string(song.file) + ": the " + part + " lasts " + std::to_string(got) +
                               " steps, the loop " + std::to_string(steps));
  };
  // The melody sings over its own echo, three sixteenths behind.
  Mix melody(mix.frames());
  check(AddScore(melody, song.lead, song.melody, step, true), "melody");
  // At 100 bpm the delay is 3 × 6615 = 19845 samples, 0.45 s. The melody has a mix of its own so
  // that the echo does not repeat the bass, arpeggio and drums.
  AddWithEcho(mix, melody, 3 * step, 70, true);
  // The pattern is written out once per chord, so a chord missing from the list shows up here as
  // 16 steps too few.
  check(AddScore(mix, kBass, OverChords(song.chords, song.bassPattern), step, true), "bass");
  check(AddScore(mix, kArp, OverChords(song.chords, song.arpPattern), step, true), "arpeggio");
  check(AddDrums(mix, song.drums, step, song.drumVolume, true), "drum part");
  // Filtering changes both level and peaks, so it has to come before Finish measures and limits
  // them.
  Soften(mix, true);
  return Finish(mix, kMusicRms, kPeakLimit);
}

}  // namespace

// Renders the songs in list order and pairs each with its file name. An error in any score throws
// out of here, so the caller gets the whole set or nothing.
std::vector<SoundFile> MusicLoops() {
  // A melody bar adds up to 16, as in 4+2+2+4+2+2 for the first one; "-:64" in bgm2 rests for four
  // bars at once. Render compares only totals, so a step lost in one bar and gained in another
  // cancel out: recount the bar after an edit.
  const std::vector<Song> songs = {
      // Calm but watchful: a minor walk with an eye over the shoulder.
      {"bgm.ogg", 100, 16, kLead,
       "E5:4 A4:2 C5:2 E5:4 D5:2 C5:2 | F5:6 E5:2 C5:4 A4:4 | G4:4 C5:2 E5:2 G5:4 E5:4 | D5:6 B4:2 G4:4 -:4 |"
       "E5:4 A5:2 G5:2 E5:4 C5:2 D5:2 | C5:4 A4:4 F5:4 E5:2 D5:2 | D5:4 F5:4 A5:4 G5:2 F5:2 | E5:8 G#4:4 "
       "B4:4 |"
       "A4:2 C5:2 E5:2 A5:2 G5:4 E5:4 | F5:4 A5:4 G5:2 F5:2 E5:4 | E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 |"
       "B5:6 A5:2 G5:4 D5:4 | C5:4 E5:4 A5:6 G5:2 | F5:4 E5:2 D5:2 C5:4 A4:4 |"
       "D5:2 E5:2 F5:2 A5:2 D6:4 C6:2 B5:2 | B5:4 G#5:4 E5:6 -:2",
       Join({{"Am", "F", "C", "G", "Am", "F", "Dm", "E"}, {"Am", "F", "C", "G", "Am", "F", "Dm", "E"}}),
       "R:6 R:2 F:4 R:4", "1:2 2:2 3:2 2:2 1:2 2:2 3:2 2:2",
       Times("k...h...s...h...", 7) + "k...h...s.s.s.ss " + Times("k...h.h.s...h.h.", 7) + "k...h...s.s.ssss",
       11000},
      // Tense: something is coming. A pulsing bass, a nervous ostinato, a melody that arrives late.
      {"bgm2.ogg", 126, 16, kLead,
       "-:64 | D5:8 E5:8 | F5:12 E5:4 | D5:8 F5:8 | E5:16 |"
       "A5:8 G5:4 F5:4 | E5:4 F5:4 G5:8 | F5:6 E5:2 D5:8 | C#5:16 |"
       "D5:2 F5:2 A5:4 G5:2 F5:2 E5:4 | D5:2 E5:2 F5:4 D6:8 | Bb5:8 A5:4 G5:4 | A5:12 -:4",
       Join({{"Dm", "Dm", "Bb", "A"},
             {"Dm", "Dm", "Bb", "A"},
             {"Dm", "Dm", "Bb", "A"},
             {"Dm", "Dm", "Bb", "A"}}),
       "R:2 R:2 R:2 R:2 R:2 R:2 F:2 R:2", Times("1:1 2:1 3:1 2:1", 4),
       Times("k..hk..hk..hk.hh", 4) + Times("k.hhs.hhk.hhs.hh", 11) + "k.hhs.hhs.s.ssss", 12000},
      // Faster: the enemy has powered up.
      {"bgm3.ogg", 150, 24, kBright,
       std::string("E5:2 G5:2 B5:4 A5:2 G5:2 F#5:2 G5:2 | E5:4 -:2 E5:2 G5:4 E5:4 |"
                   "F#5:2 A5:2 D6:4 C6:2 B5:2 A5:2 F#5:2 | B5:8 A5:4 F#5:4 |"
                   "E5:2 G5:2 B5:4 E6:4 D6:2 B5:2 | C6:4 B5:2 A5:2 G5:4 E5:4 |"
                   "D5:2 F#5:2 A5:2 D6:2 C6:2 B5:2 A5:2 F#5:2 | D#5:8 F#5:4 B5:4 |") +
           "A5:4 C6:4 B5:2 A5:2 G5:4 | G5:4 B5:4 E5:8 | E5:2 G5:2 C6:4 B5:2 C6:2 D6:4 | D#6:8 B5:8 |"
           "C6:4 A5:4 E6:4 C6:4 | B5:4 G5:4 E5:8 | G5:2 A5:2 B5:2 C6:2 E6:4 C6:4 | B5:12 -:4 |"
           "E5:2 G5:2 B5:4 A5:2 G5:2 F#5:2 G5:2 | E5:4 -:2 E5:2 G5:4 E5:4 |"
           "F#5:2 A5:2 D6:4 C6:2 B5:2 A5:2 F#5:2 | B5:8 A5:4 F#5:4 |"
           "E5:2 G5:2 B5:4 E6:4 D6:2 B5:2 | C6:4 B5:2 A5:2 G5:4 E5:4 |"
           "D5:2 F#5:2 A5:2 D6:2 C6:2 B5:2 A5:2 F#5:2 | D#5:8 F#5:4 -:4",
       Join({{"Em", "C", "D", "B", "Em", "C", "D", "B"},
             {"Am", "Em", "C", "B", "Am", "Em", "C", "B"},
             {"Em", "C", "D", "B", "Em", "C", "D", "B"}}),
       "R:2 O:2 R:2 O:2 R:2 O:2 F:2 O:2", "1:2 2:2 3:2 2:2 1:2 2:2 3:2 2:2",
       Times(Times("k.h.s.h.k.kks.h.", 7) + "k.h.s.h.s.ssssss ", 3), 12000},
      // Urgent: the last stretch.
      {"bgm4.ogg", 175, 24, kLead,
       std::string("C5:2 C5:2 Eb5:2 C5:2 G5:4 F5:2 Eb5:2 | Ab5:4 G5:2 F5:2 Eb5:4 C5:4 |"
                   "D5:2 D5:2 F5:2 D5:2 Bb5:4 Ab5:2 G5:2 | B4:4 D5:4 G5:4 F5:4 |"
                   "C5:2 Eb5:2 G5:2 C6:2 Bb5:2 G5:2 Eb5:2 G5:2 | Ab5:2 C6:2 Eb6:4 D6:2 C6:2 Ab5:4 |"
                   "Bb5:2 F5:2 D5:2 F5:2 Bb5:4 C6:2 D6:2 | B5:8 G5:4 D5:4 |") +
           "F5:4 Ab5:4 C6:4 Ab5:4 | G5:4 Eb5:4 C5:8 | Ab5:2 G5:2 F5:2 Eb5:2 F5:4 Ab5:4 | G5:12 -:4 |"
           "F5:2 G5:2 Ab5:2 C6:2 F6:4 Eb6:4 | Eb6:2 D6:2 C6:2 G5:2 Eb5:4 C5:4 |"
           "D5:2 F#5:2 A5:2 C6:2 D6:4 C6:4 | B5:4 D6:4 G6:8 |"
           "C5:2 C5:2 Eb5:2 C5:2 G5:4 F5:2 Eb5:2 | Ab5:4 G5:2 F5:2 Eb5:4 C5:4 |"
           "D5:2 D5:2 F5:2 D5:2 Bb5:4 Ab5:2 G5:2 | B4:4 D5:4 G5:4 F5:4 |"
           "C5:2 Eb5:2 G5:2 C6:2 Bb5:2 G5:2 Eb5:2 G5:2 | Ab5:2 C6:2 Eb6:4 D6:2 C6:2 Ab5:4 |"
           "Bb5:2 F5:2 D5:2 F5:2 Bb5:4 C6:2 D6:2 | B5:8 G5:4 -:4",
       Join({{"Cm", "Ab", "Bb", "G", "Cm", "Ab", "Bb", "G"},
             {"Fm", "Cm", "Ab", "G", "Fm", "Cm", "D", "G"},
             {"Cm", "Ab", "Bb", "G", "Cm", "Ab", "Bb", "G"}}),
       "R:2 O:2 R:2 O:2 R:2 O:2 R:2 O:2", Times("1:1 2:1 3:1 2:1", 4),
       Times(Times("k.hhs.hhk.khs.hh", 7) + "k.hhs.hhsss.ssss ", 3), 12500},
      // Warm and happy: the way out, together.
      {"bgm5.ogg",
       90,
       12,
       kLead,
       "A4:4 C5:4 F5:6 E5:2 | D5:4 F5:4 A5:8 | G5:4 F5:2 D5:2 Bb4:4 D5:4 | C5:12 -:4 |"
       "A4:4 C5:4 F5:4 A5:4 | G5:4 E5:4 C5:8 | D5:2 E5:2 F5:4 G5:4 Bb5:4 | A5:8 G5:8 |"
       "F5:4 D5:4 Bb5:6 A5:2 | G5:4 E5:4 C5:8 | A5:4 G5:2 F5:2 C5:4 F5:4 | F5:12 -:4",
       {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Bb", "C", "F", "F"},
       "R:4 F:4 O:4 F:4",
       "1:2 2:2 3:2 2:2 1:2 2:2 3:2 2:2",
       Times("k...h...s...h.h.", 11) + "k...h...s.h.s.ss",
       9000},
  };
  std::vector<SoundFile> out;
  for (const Song& song : songs) out.push_back({song.file, Render(song)});
  return out;
}

}  // namespace sound
