// A small chiptune synthesizer: pulse, triangle and noise voices with envelopes, rendered in integer
// arithmetic at 44.1 kHz stereo, so the same score always gives the same samples on every machine. The
// jumps of the pulse and of the stepped triangle are band-limited, so that a high note rings clean instead
// of folding overtones above half the sample rate back as tones of no note; the noise is left as it is,
// since what folds back of a noise is noise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

constexpr int kRate = 44100;

// The pulse waves differ in how much of each cycle is high: 12.5 % is thin and reedy, 25 % nasal, 50 %
// hollow.
enum class Wave { kPulse12, kPulse25, kPulse50, kTriangle, kNoise };

struct Instrument {
  Wave wave;
  int attack;               // samples from silence to full level
  int decay;                // samples from full level down to the sustain level
  int sustain;              // 0 .. 256
  int release;              // samples from the end of the note to silence
  int volume;               // peak amplitude, 0 .. 32767
  int pan;                  // -256 (left) .. 256 (right)
  int gap = 0;              // samples cut from the end of every note of a score, so repeated notes stay apart
  int vibrato = 0;          // depth of the pitch wobble on held notes, in 1/4096 of the pitch
  int vibratoDelay = 6000;  // samples a note sounds before the wobble sets in
  int vibratoPeriod = 8000;  // samples per wobble (8000: about 5.5 a second)
  int sweep = 0;             // pulse waves: how far the high part of the cycle swings either way, in 1/256
  int sweepPeriod = 0;       //   of a cycle, and the samples one swing takes: the moving tone of a chip lead
};

// Where the sixteenth notes of a tune fall: step n starts at sample n × 15 × 44100 / bpm, rounded down, so
// any whole tempo keeps time exactly however long the tune runs.
struct Grid {
  int bpm;
  int64_t At(int64_t step) const { return step * 15 * 44100 / bpm; }
};

struct Note {
  int64_t start;   // first sample
  int64_t length;  // samples until the release begins
  int pitch;       // MIDI note number (for noise: the rate at which the noise changes)
  int endPitch;    // the pitch the note slides to by its end; equal to `pitch` for a plain note
};

struct Mix {
  explicit Mix(int64_t frames) : left(frames), right(frames) {}
  int64_t frames() const { return static_cast<int64_t>(left.size()); }
  std::vector<int32_t> left;
  std::vector<int32_t> right;
};

// Adds one note. With `loop`, whatever sounds past the end comes back in at the start, so a loop of music
// continues seamlessly into its own beginning; without it, the sound is cut at the end.
void AddNote(Mix& mix, const Instrument& instrument, const Note& note, bool loop);

// Adds a score written as tokens "E5:4" (note and length in sixteenths), "-:2" (rest) or "A2" (one
// sixteenth); '|' marks bars for the reader and ',' the end of a phrase. Returns the number of steps the
// score lasts.
int AddScore(Mix& mix, const Instrument& instrument, const std::string& score, const Grid& grid, bool loop);
// The steps at which the score's phrases end (its ',' marks), in order.
std::vector<int> PhraseEnds(const std::string& score);
// The notes of a score, in order: where each starts and how long it lasts, in sixteenths, and its pitch.
struct ScoreNote {
  int step;
  int steps;
  int pitch;  // MIDI note number
};
std::vector<ScoreNote> ScoreNotes(const std::string& score);

// Percussion, one character a step: k kick, s snare, g ghost snare (soft), h closed hat, o open hat,
// c crash, x kick and crash together (a band's last hit), '.' nothing, '|' ignored. Returns the number of
// steps.
int AddDrums(Mix& mix, const std::string& pattern, const Grid& grid, int volume, bool loop);

// The output stage: a gentle low-pass that takes the edge off the square waves and a high-pass that
// removes any steady offset (round the loop when `loop`).
void Soften(Mix& mix, bool loop);

// Scales the mix to the given loudness (root mean square) and returns the interleaved 16-bit samples. A
// peak that the gain would lift above `peakLimit` is held down by a limiter that lowers the gain smoothly
// just before it and brings it back just after (round the loop when `loop`), so one loud moment does not
// make the whole sound quieter. With `levelFrames`, the loudness is that of the first `levelFrames` frames
// (a loop's bars of silence after them take nothing from it).
std::vector<int16_t> Finish(const Mix& mix, int targetRms, int peakLimit, bool loop, int64_t levelFrames = 0);

}  // namespace sound
