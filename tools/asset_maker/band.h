// The band that plays the music loops: a lead melody with its echo over chords, an optional second voice,
// a bass, an arpeggio and drums, each with a voice of its own. A song is rendered part by part, so the
// balance of its parts can be measured as well as heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state/game_state.h"
#include "tools/asset_maker/synth.h"

namespace sound {

// Writes one copy of `pattern` for every chord, its placeholder tokens replaced by the chord's notes:
// R the bass note, F the chord's tone nearest a fifth above it, O the bass note an octave up, and 1 to 4 the
// chord's tones from the lowest up, all four within the octave from `lowest` (a triad's 4 is its 1 an octave
// up). The bass note (R) lies within the octave from `bassLowest`. Chords are named "Am", "F", "E7", "Bdim",
// "Gsus4", "Cmaj7", "F#m7b5", "Bbaug", "Ddim7", "Cm/G" (over a G bass) and so on.
std::string OverChords(const std::vector<std::string>& chords, const std::string& pattern, int lowest,
                       int bassLowest);
// How long each chord of a run lasts: a bar, half a bar, or a bar held at a cadence.
enum class Span { kBar, kHalf, kHeld };
struct ChordRun {
  Span span;
  std::vector<std::string> chords;
};
using Harmony = std::vector<ChordRun>;
// What a part plays over one chord of each span; an empty `held` plays `bar`.
struct Patterns {
  std::string bar;
  std::string half;
  std::string held;
};
// OverChords for every run of `harmony` in turn, each with its span's pattern.
std::string OverHarmony(const Harmony& harmony, const Patterns& patterns, int lowest, int bassLowest);

// `s` `n` times over.
std::string Times(const std::string& s, int n);

struct Song {
  // Filled in by Songs() from the game's asset table, which names the file each score makes.
  std::string file;                     // inside 音楽/
  int32_t SoundTable::*clip = nullptr;  // the clip of the Sound table that plays it
  int bpm = 120;
  int bars = 0;  // 16 sixteenths each
  // Bars of silence after the last, before the loop comes round: a loop that the stage stops after its
  // ending keeps a bar of them, so that a stop that comes late still falls into silence instead of into
  // the loop's opening. The loop's level is set by the bars that play.
  int restBars = 0;
  // The chords the band plays, from the first bar to the last. The lead's echo lets go of a note before a
  // new chord that has a tone a semitone from it.
  Harmony harmony;
  Instrument lead{};
  std::string melody;  // ',' marks the end of each phrase
  int echoSteps = 3;   // the lead's echo, this many sixteenths behind,
  int echoGain = 70;   //   each repeat this much of the one before, in 1/256
  Instrument second{};
  std::string secondScore;  // may be empty
  Instrument bass{};
  std::string bassScore;
  Instrument arp{};
  std::string arpScore;
  std::string drums;
  int drumVolume = 0;
  // The band's level at the start of each bar, in 1/256, moving evenly to the next bar's (the last bar's
  // to the first's): a crescendo over the loop. Empty: the same level throughout.
  std::vector<int> barLevels;
};

struct SongPart {
  std::string name;  // "melody" (with its echo), "second", "bass", "arpeggio" or "drums"
  Mix mix;
};

// Every part alone, through the output stage, at the level the band plays it before the final gain. With
// `loop` false, what sounds past the loop's end is cut instead of coming back in at its start.
std::vector<SongPart> RenderParts(const Song& song, bool loop = true);
// The finished loop: every part together at the music's loudness, interleaved 16-bit stereo.
std::vector<int16_t> RenderSong(const Song& song);
// The loop's length in sample frames, its bars of silence included.
int64_t SongFrames(const Song& song);

// Where each chord of the song's harmony begins, in sixteenths, and the pitch classes of its tones (0 = C).
struct ChordAt {
  int step;
  std::vector<int> pitchClasses;
};
std::vector<ChordAt> ChordsOf(const Song& song);

// The lead's echoes as the band plays them: each melody note again `echoSteps` later, and again as far
// after that, each repeat `echoGain`/256 as loud as the one before. A repeat that would ring on into a new
// chord with a tone a semitone from it (a minor second or a major seventh) lets go just before that chord
// comes, or is left out when it would start too close to it.
struct EchoNote {
  int64_t struck;  // the sample frame where the melody plays the note
  int64_t start;   // first sample frame (past the loop's end: round into its start)
  int64_t length;  // frames until the lead's release begins
  int pitch;       // MIDI note number
  int level;       // of the lead's volume, in 1/256
};
std::vector<EchoNote> EchoNotes(const Song& song);

// The looped music of the game's asset table, in its order, each from the score named for its file:
// music1 to music4 for the stage, music5 for the ending.
std::vector<Song> Songs();

}  // namespace sound
