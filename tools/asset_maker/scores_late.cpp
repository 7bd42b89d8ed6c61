// music3 and music4: the powered-up enemy, then the Phantom, the rescue and the gate.
#include "tools/asset_maker/scores.h"

namespace sound {

// Faster, in E minor, higher and thicker: a reedy lead that leaps an octave and tumbles down the chord,
// over syncopated chord stabs, octave bass and a racing arpeggio, then climbs through the Neapolitan F and
// the dominant to a high E. The stage stops it at the end of its tenth bar: that E is the last hit, and
// the band stops with it; a bar of rest follows.
Song PoweredUp() {
  Song s;
  s.bpm = 150;
  s.bars = 10;
  s.restBars = 1;
  // A quarter pulse, quick and clipped, with a fast vibrato. It plays the highest of the five leads, so
  // it is softer than they are and not the thinnest pulse: an eighth pulse up here was harsh beside the
  // other loops.
  s.lead = {Wave::kPulse25, 40, 1500, 170, 1500, 5700, -40, 400, 40, 4000, 5500};
  s.melody =
      "E5:2 E6:2 D6:1 B5:3 G5:2 B5:2 E5:4 | C5:2 C6:2 G5:1 E5:3 G5:2 E5:2 C5:4 |"
      "A5:2 C6:2 E6:6 D6:2 C6:2 A5:2 | B5:3 A5:1 F#5:2 D#5:2 B4:4 -:4 , |"
      "E5:2 E6:2 D6:1 B5:3 G5:2 B5:2 E6:4 | G5:2 C6:2 E6:1 D6:3 C6:2 G5:2 E5:4 |"
      "A5:2 C6:2 E6:4 D#6:2 B5:2 F#5:4 | F5:2 A5:2 C6:4 A5:2 B5:2 D#6:4 |"
      "B5:1 C6:1 B5:1 A5:1 G5:2 F#5:2 D#5:2 F#5:2 A5:2 D#6:2 | E6:4 -:12 , |";
  s.echoSteps = 2;
  s.echoGain = 60;
  s.harmony = {{Span::kBar, {"Em", "C", "Am", "B7", "Em", "C"}},
               {Span::kHalf, {"Am", "B7", "F", "B7"}},
               {Span::kBar, {"B7"}},
               {Span::kHeld, {"Em"}}};
  s.second = {Wave::kPulse25, 40, 1500, 120, 1200, 5000, 60, 300};
  s.secondScore =
      OverHarmony(s.harmony, {"-:2 2:2 -:1 3:3 -:2 2:2 3:2 -:2", "-:2 2:2 -:1 3:3", "2:4 -:12"}, 64, 0);
  s.bass = {Wave::kTriangle, 40, 2000, 200, 1000, 6800, 0, 400};
  s.bassScore =
      OverHarmony(s.harmony, {"R:2 O:2 R:2 O:2 R:2 O:2 F:2 O:2", "R:2 O:2 R:2 O:2", "R:4 -:12"}, 0, 40);
  s.arp = {Wave::kPulse12, 30, 1200, 80, 600, 6700, 70, 200};
  s.arpScore = OverHarmony(
      s.harmony, {Times("1:1 2:1 3:1 4:1", 4), Times("1:1 2:1 3:1 4:1", 2), "1:1 2:1 3:1 4:4 -:9"}, 59, 0);
  const std::string beat = "k.h.s.h.k.kks.h.", drive = "k.hhs.hhk.kks.hh";
  s.drums = Times(beat, 3) + "k.h.s.h.k.kks.ss" + Times(drive, 4) + "k.h.s.h.s.ssssss" + "x...............";
  s.drumVolume = 7800;
  return s;
}

// Urgent, in C minor, and rising: a run up the chord to the octave that falls back, answered; the same
// from F, a half close on G; the run again from E flat with the second voice; a climb over a chromatic
// bass of diminished chords with the arpeggio; under the chime that promises the rescue it broadens onto
// G and climbs through A flat and B flat to C major, a bar that lands as the gate breaks open at the end
// of the twentieth. After the gate the run drives on in C minor with the whole band, and its last bar
// breaks off on G so that the loop comes round into the run again.
Song LastStretch() {
  Song s;
  s.bpm = 191;
  s.bars = 28;
  // A nasal pulse whose width keeps moving: the busy, restless lead of a chase.
  s.lead = {Wave::kPulse25, 60, 2500, 180, 2000, 7500, -40, 300, 24, 5000, 7000, 40, 11025};
  s.melody =
      "C5:1 Eb5:1 G5:1 C6:3 Bb5:2 G5:2 Ab5:2 G5:1 F5:1 Eb5:2 | C5:4 Eb5:2 Ab5:4 C6:2 Bb5:2 Ab5:2 |"
      "F4:1 Ab4:1 C5:1 F5:3 Eb5:2 C5:2 Db5:2 C5:1 Bb4:1 Ab4:2 | G4:2 B4:2 D5:2 F5:4 D5:2 B4:2 G4:2 , |"
      "Eb5:1 G5:1 Bb5:1 Eb6:3 D6:2 Bb5:2 C6:2 Bb5:1 Ab5:1 G5:2 | C6:4 Bb5:2 G5:2 Eb5:4 G5:4 |"
      "Ab5:2 C6:2 Eb6:4 C6:2 Ab5:2 Eb5:4 | D6:4 B5:2 G5:2 F5:2 D5:2 B4:4 , |"
      "Eb5:2 G5:2 Bb5:3 G5:1 Eb6:4 Bb5:2 G5:2 | E5:2 G5:2 Bb5:3 G5:1 Db6:4 Bb5:2 G5:2 |"
      "F5:2 Ab5:2 C6:3 Ab5:1 F6:4 C6:2 Ab5:2 | F#5:1 A5:1 C6:1 Eb6:1 F#6:4 Eb6:2 C6:2 A5:2 F#5:2 , |"
      "D6:6 B5:2 G5:4 D5:4 | F6:6 D6:2 B5:4 G5:4 | Eb6:4 C6:2 Ab5:2 C6:4 Eb6:4 | F6:4 D6:2 Bb5:2 D6:4 F6:4 |"
      "Ab5:2 C6:2 Eb6:6 C6:2 Ab5:4 | Bb5:2 D6:2 F6:6 D6:2 Bb5:4 | Ab5:2 C6:2 Eb6:4 Bb5:2 D6:2 F6:4 |"
      "C6:2 E6:2 G6:12 , |"
      "C5:1 Eb5:1 G5:1 C6:3 Bb5:2 G5:2 Ab5:2 G5:1 F5:1 Eb5:2 | C6:4 Eb6:2 Ab6:4 Eb6:2 C6:2 Ab5:2 |"
      "D6:4 F6:2 Bb5:4 D6:2 F6:2 D6:2 | D6:4 B5:2 G5:4 B5:2 D6:2 F6:2 , |"
      "Eb6:4 D6:2 C6:2 G5:4 C6:4 | C6:4 Bb5:2 Ab5:2 Eb5:4 Ab5:4 | F5:2 Ab5:2 C6:4 B5:2 D6:2 F6:4 |"
      "D6:2 B5:2 G5:2 -:10 , |";
  s.echoSteps = 3;
  s.echoGain = 60;
  // The band joins in as the climb goes on: bars 1 to 4 the lead, the bass and a light beat, from bar 5
  // the second voice, from bar 9 the arpeggio, from bar 13 the whole beat with crashes. Bars 13 and 14
  // hold G, whose chord has both notes of the chime that sounds over them (the rescue's, 950 ticks after
  // this loop starts).
  const Harmony opening = {{Span::kBar, {"Cm", "Ab", "Fm", "G7"}}};
  const Harmony second = {{Span::kBar, {"Eb", "Cm", "Ab", "G7"}}};
  const Harmony climb = {{Span::kBar, {"Eb", "Edim7", "Fm", "F#dim7", "G", "G7", "Ab", "Bb", "Ab", "Bb"}},
                         {Span::kHalf, {"Ab", "Bb"}},
                         {Span::kBar, {"C", "Cm", "Ab", "Bb", "G7", "Cm", "Ab"}},
                         {Span::kHalf, {"Fm", "G7"}},
                         {Span::kHeld, {"G7"}}};
  s.harmony = opening;
  s.harmony.insert(s.harmony.end(), second.begin(), second.end());
  s.harmony.insert(s.harmony.end(), climb.begin(), climb.end());
  const std::string bar = "-:16";
  s.second = {Wave::kPulse50, 40, 1500, 110, 1200, 6300, 60, 300};
  const Patterns stabs = {"2:2 -:1 3:3 -:2 2:2 -:1 3:3 -:2", "2:2 -:1 3:3 -:2", "2:2 -:1 3:2 -:11"};
  s.secondScore = Times(bar, 4) + OverHarmony(second, stabs, 60, 0) + OverHarmony(climb, stabs, 60, 0);
  s.bass = {Wave::kTriangle, 40, 2000, 200, 900, 9300, 0, 300};
  const Patterns octaves = {"R:2 O:2 R:2 O:2 R:2 O:2 R:2 O:2", "R:2 O:2 R:2 O:2", "R:2 O:2 R:2 O:2 R:2 -:6"};
  s.bassScore = OverHarmony(s.harmony, octaves, 0, 36);
  s.arp = {Wave::kPulse12, 30, 1000, 80, 500, 8700, 70, 150};
  const std::string upDown = "1:1 2:1 3:1 4:1 3:1 2:1 1:1 2:1";
  s.arpScore =
      Times(bar, 8) + OverHarmony(climb, {Times(upDown, 2), upDown, upDown + " 1:1 2:1 3:1 -:5"}, 60, 0);
  const std::string light = "k...h...k.k.h...", backbeat = "k.h.s.h.k.k.s.h.", beat = "k.hhs.hhk.khs.hh",
                    crash = "c.hhs.hhk.khs.hh", fill = "k.hhs.hhk.khs.ss", roll = "k.hhs.hhs.ssssss";
  s.drums = Times(light, 3) + "k...h...k.k.s.ss" + Times(backbeat, 3) + fill + Times(beat, 3) + roll + crash +
            beat + crash + beat + crash + beat + fill + "c.hhs.hhs.ssssss" + crash + Times(beat, 2) + fill +
            crash + Times(beat, 2) + "k.hhs.hhs.ss.s..";
  s.drumVolume = 9500;
  // And it grows louder all the way to C major at the gate, its loudest bar (about 7.5 LU over its
  // first, 2 LU over the bars under the chime, swelling into it through the bar before), and drives on
  // just under it after the gate.
  s.barLevels = {128, 134, 140, 146, 152, 158, 164, 170, 176, 180, 184, 188, 190, 193,
                 196, 199, 203, 207, 212, 256, 256, 230, 230, 230, 230, 230, 230, 230};
  return s;
}

}  // namespace sound
