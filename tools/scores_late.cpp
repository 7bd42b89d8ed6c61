// music3 and music4: the powered-up enemy, then the Phantom, the rescue and the gate.
#include "tools/scores.h"

namespace sound {

// Faster, in E minor, higher and thicker: a thin, piercing lead over syncopated chord stabs, octave bass
// and a racing arpeggio. The harmony leans on the tritone (B flat) and the Neapolitan F. The stage stops
// it after ten bars: an eight-bar melody and a two-bar climb to a held high E.
Song PoweredUp() {
  Song s;
  s.file = "bgm3.ogg";
  s.clip = &SoundTable::music3;
  s.bpm = 150;
  s.bars = 18;
  // The thinnest pulse, quick and clipped, with a fast vibrato.
  s.lead = {Wave::kPulse12, 40, 1500, 170, 1500, 7500, -40, 400, 40, 4000, 5500};
  s.melody =
      "E5:2 G5:2 B5:3 A5:3 G5:2 F#5:2 G5:2 | E5:3 C5:3 E5:2 G5:2 C6:6 |"
      "A5:3 C6:3 E6:2 D6:2 C6:2 B5:2 A5:2 | B5:6 F#5:2 D#5:4 B4:4 , |"
      "E5:2 G5:2 B5:3 A5:3 G5:2 B5:2 E6:2 | D6:3 Bb5:3 F5:2 D5:2 F5:2 Bb5:4 |"
      "C6:3 B5:3 G5:2 E5:2 G5:2 C6:4 | B5:3 A5:3 F#5:2 D#5:2 F#5:2 A5:2 B5:2 |"
      "C6:3 A5:3 F5:2 D#6:3 B5:3 F#5:2 | E6:16 , |"
      "A4:3 C5:3 E5:2 -:2 E5:2 D5:2 C5:2 | B4:3 G4:3 E4:2 -:2 E4:2 F#4:2 G4:2 |"
      "A4:3 C5:3 F5:2 E5:2 F5:2 A5:4 | B5:6 A5:2 F#5:4 D#5:4 , |"
      "C6:3 B5:3 A5:2 E5:2 A5:2 C6:2 E6:2 | D6:3 B5:3 G5:2 E5:2 G5:2 B5:4 |"
      "E6:3 D6:3 C6:2 G5:2 C6:2 E6:4 | D#6:4 B5:4 F#5:4 D#5:4 , |";
  s.echoSteps = 2;
  s.echoGain = 60;
  const Harmony harmony = {{Span::kBar, {"Em", "C", "Am", "B7", "Em", "Bb", "C", "B7"}},
                           {Span::kHalf, {"F", "B7"}},
                           {Span::kHeld, {"Em"}},
                           {Span::kBar, {"Am", "Em", "F", "B7", "Am", "Em", "C", "B7"}}};
  s.second = {Wave::kPulse25, 40, 1500, 120, 1200, 5000, 60, 300};
  s.secondScore = OverHarmony(harmony, {"-:2 2:2 -:1 3:3 -:2 2:2 3:2 -:2", "-:2 2:2 -:1 3:3", "2:16"}, 64, 0);
  s.bass = {Wave::kTriangle, 40, 2000, 200, 1000, 6800, 0, 400};
  s.bassScore = OverHarmony(harmony, {"R:2 O:2 R:2 O:2 R:2 O:2 F:2 O:2", "R:2 O:2 R:2 O:2", ""}, 0, 40);
  s.arp = {Wave::kPulse12, 30, 1200, 80, 600, 6700, 70, 200};
  s.arpScore = OverHarmony(harmony, {Times("1:1 2:1 3:1 4:1", 4), Times("1:1 2:1 3:1 4:1", 2), ""}, 59, 0);
  const std::string beat = "k.h.s.h.k.kks.h.", drive = "k.hhs.hhk.kks.hh";
  s.drums = Times(beat, 3) + "k.h.s.h.k.kks.ss" + Times(beat, 3) + "k.h.s.h.s.ssssss" + "k.h.s.h.k.h.s.ss" +
            "c.h.s.h.k.h.s.h." + Times(drive, 3) + "k.hhs.hhk.kks.ss" + Times(drive, 3) + "k.h.s.h.s.ssssss";
  s.drumVolume = 7800;
  return s;
}

// Urgent, in C minor, and rising: the opening phrase comes again a step higher, then climbs over a
// chromatic bass of diminished chords to the top of the lead's range. Under the chime that promises the
// rescue it broadens onto the dominant, climbs through A flat and B flat to C major, and the last four
// bars of the twenty the stage lets it play end there again (A flat, B flat, C) as the gate breaks open.
// After the gate the minor drive returns for as long as the player takes to reach the goal.
Song LastStretch() {
  Song s;
  s.file = "bgm4.ogg";
  s.clip = &SoundTable::music4;
  s.bpm = 191;
  s.bars = 28;
  // A nasal pulse whose width keeps moving: the busy, restless lead of a chase.
  s.lead = {Wave::kPulse25, 60, 2500, 180, 2000, 7500, -40, 300, 24, 5000, 7000, 40, 11025};
  s.melody =
      "C5:2 C5:1 Eb5:3 G5:2 F5:2 Eb5:2 D5:2 Eb5:2 | C5:3 Eb5:3 Ab5:2 G5:2 F5:2 Eb5:2 C5:2 |"
      "F5:3 Ab5:3 C6:2 Bb5:2 Ab5:2 G5:2 F5:2 | G5:6 F5:2 D5:4 B4:4 , |"
      "D5:2 D5:1 F5:3 A5:2 G5:2 F5:2 E5:2 F5:2 | D5:3 F5:3 Bb5:2 A5:2 G5:2 F5:2 D5:2 |"
      "G5:3 Bb5:3 D6:2 C6:2 Bb5:2 A5:2 G5:2 | A5:6 G5:2 E5:4 C#5:4 , |"
      "Eb5:2 G5:2 Bb5:3 G5:3 Eb5:2 G5:2 Bb5:2 | Db6:3 Bb5:3 G5:2 E5:2 G5:2 Bb5:2 Db6:2 |"
      "C6:3 Ab5:3 F5:2 Ab5:2 C6:2 F6:4 | Eb6:3 C6:3 A5:2 F#5:2 A5:2 C6:2 Eb6:2 , |"
      "D6:8 B5:4 G5:4 | F6:8 D6:4 B5:4 | Eb6:6 C6:2 Ab5:4 C6:4 | D6:4 F6:4 Bb5:2 D6:2 F6:2 D6:2 |"
      "E6:6 D6:2 C6:4 G5:4 | A5:3 C6:3 F6:2 E6:2 D6:2 C6:2 A5:2 | C6:3 Eb6:3 C6:2 D6:3 F6:3 D6:2 | E6:16 , |"
      "G5:2 G5:1 C6:3 G5:2 Eb5:2 G5:2 C6:2 G5:2 | Ab5:3 Eb5:3 C5:2 Eb5:2 Ab5:2 C6:2 Eb6:2 |"
      "D6:3 Bb5:3 F5:2 D5:2 F5:2 Bb5:4 | B5:6 G5:2 D5:4 B4:4 , |"
      "Eb5:3 G5:3 C6:2 Bb5:2 Ab5:2 G5:2 F5:2 | Eb5:3 C5:3 Ab4:2 C5:2 Eb5:2 Ab5:4 |"
      "F5:3 Ab5:3 C6:2 Ab5:2 F5:2 D5:2 F5:2 | G5:4 F5:4 D5:4 B4:4 , |";
  s.echoSteps = 3;
  s.echoGain = 60;
  // Bars 13 and 14 hold G, whose chord has both notes of the chime that sounds over them (the
  // rescue's, 950 ticks after this loop starts).
  const Harmony harmony = {{Span::kBar,
                            {"Cm", "Ab", "Fm", "G7", "Dm", "Bb", "Gm", "A7", "Eb", "Edim7", "Fm", "F#dim7",
                             "G", "G7", "Ab", "Bb", "C", "F"}},
                           {Span::kHalf, {"Ab", "Bb"}},
                           {Span::kHeld, {"C"}},
                           {Span::kBar, {"Cm", "Ab", "Bb", "G", "Cm", "Ab", "Fm", "G7"}}};
  s.second = {Wave::kPulse50, 40, 1500, 110, 1200, 6300, 60, 300};
  s.secondScore = OverHarmony(harmony, {"2:2 -:1 3:3 -:2 2:2 -:1 3:3 -:2", "2:2 -:1 3:3 -:2", "3:16"}, 60, 0);
  s.bass = {Wave::kTriangle, 40, 2000, 200, 900, 9300, 0, 300};
  s.bassScore = OverHarmony(harmony, {"R:2 O:2 R:2 O:2 R:2 O:2 R:2 O:2", "R:2 O:2 R:2 O:2", ""}, 0, 36);
  s.arp = {Wave::kPulse12, 30, 1000, 80, 500, 8700, 70, 150};
  const std::string upDown = "1:1 2:1 3:1 4:1 3:1 2:1 1:1 2:1";
  s.arpScore = OverHarmony(harmony, {Times(upDown, 2), upDown, ""}, 60, 0);
  const std::string crash = "c.hhs.hhk.khs.hh", beat = "k.hhs.hhk.khs.hh", fill = "k.hhs.hhk.khs.ss",
                    roll = "k.hhs.hhs.ssssss";
  s.drums = crash + Times(beat, 2) + fill + crash + Times(beat, 2) + fill + crash + Times(beat, 2) + roll +
            Times("k.hhs.hhk.hhs.hh", 3) + roll + crash + Times(beat, 2) + crash + crash + Times(beat, 2) +
            fill + crash + Times(beat, 2) + roll;
  s.drumVolume = 9500;
  return s;
}

}  // namespace sound
