// music1 and music2: the start of the stage and the Missile's approach.
#include "tools/scores.h"

namespace sound {

// Calm but watchful, in A minor. The stage stops it after its first six bars, so those six are a whole
// sentence (a two-bar idea, its answer a third higher, a cadence home) that lands on the tonic just
// before the stop; the second half, in the relative major, is for a game that goes on.
Song CalmWalk() {
  Song s;
  s.file = "bgm.ogg";
  s.clip = &SoundTable::music1;
  s.bpm = 114;
  s.bars = 12;
  // A hollow square with a soft start and a late, gentle vibrato: a flute rather than a whistle.
  s.lead = {Wave::kPulse50, 500, 4000, 190, 3500, 8000, -40, 600, 20, 9000, 9000};
  s.melody =
      "A4:2 C5:2 E5:3 D5:3 C5:2 B4:2 C5:2 | A4:10 -:2 C5:2 D5:2 |"
      "C5:2 E5:2 G5:3 F5:3 E5:2 D5:2 E5:2 | D5:10 -:2 D5:2 E5:2 |"
      "F5:3 E5:3 D5:2 C5:2 B4:2 G#4:2 B4:2 | A4:16 , |"
      "C5:3 F5:3 A5:2 G5:2 F5:2 E5:2 F5:2 | G5:6 F5:2 E5:2 D5:2 B4:4 |"
      "E5:3 G5:3 B5:2 A5:2 G5:2 E5:2 G5:2 | A5:6 G5:2 E5:4 C5:4 |"
      "F5:3 E5:3 D5:2 A4:2 D5:2 F5:2 A5:2 | G#5:6 E5:2 B4:4 G#4:4 , |";
  const Harmony harmony = {{Span::kBar, {"Am", "F", "C", "G"}},
                           {Span::kHalf, {"Dm7", "E7"}},
                           {Span::kHeld, {"Am"}},
                           {Span::kBar, {"F", "G", "Em7", "Am", "Dm", "E7"}}};
  s.bass = {Wave::kTriangle, 60, 2500, 200, 1500, 11000, 0, 500};
  s.bassScore = OverHarmony(harmony, {"R:3 R:3 F:2 O:4 F:4", "R:3 R:3 F:2", "R:16"}, 0, 40);
  s.arp = {Wave::kPulse12, 40, 1800, 90, 900, 11000, 70, 300};
  s.arpScore =
      OverHarmony(harmony, {"1:2 2:2 3:2 4:2 3:2 2:2 1:2 2:2", "1:2 2:2 3:2 4:2", "1:2 2:2 3:2 4:10"}, 57, 0);
  const std::string walk = "k...h.k.s...h..g";
  s.drums = Times(walk, 5) + "k...h...s...h..." + Times("k...h.k.s...h.h.", 5) + "k...h.k.s.g.s.gs";
  s.drumVolume = 11000;
  return s;
}

// Tense, in D minor: one bar of a pulsing pedal and a nervous ostinato, then an eight-bar melody over the
// pedal that climbs, turns to the dark E flat and lands on a high D just before the stage stops it at the
// end of bar 9. The second half sinks lower and waits on the dominant before the loop comes round.
Song SomethingComing() {
  Song s;
  s.file = "bgm2.ogg";
  s.clip = &SoundTable::music2;
  s.bpm = 135;
  s.bars = 17;
  // A nasal pulse, quick to speak, with a fast, narrow, early vibrato: nervous.
  s.lead = {Wave::kPulse25, 100, 2000, 170, 2000, 8000, -50, 500, 28, 3000, 6000};
  s.melody =
      "-:12 A4:2 D5:2 |"
      "F5:3 E5:3 D5:4 A4:2 D5:2 E5:2 | F5:3 G5:3 F5:2 D5:8 |"
      "G5:3 A5:3 Bb5:2 A5:2 G5:2 F5:2 E5:2 | E5:6 C#5:2 A4:4 -:4 , |"
      "A5:3 G5:3 F5:2 E5:2 F5:2 A5:2 D6:2 | D6:6 C6:2 Bb5:4 A5:2 G5:2 |"
      "G5:3 Bb5:3 Eb5:2 E5:2 G5:2 Bb5:2 C#6:2 | D6:16 , |"
      "D5:3 Bb4:3 G4:2 -:2 G4:2 A4:2 Bb4:2 | A4:3 F4:3 D4:2 -:2 D4:2 E4:2 F4:2 |"
      "G4:3 Bb4:3 Eb5:2 D5:2 Eb5:2 G5:4 | E5:6 C#5:2 A4:8 , |"
      "Bb5:3 A5:3 G5:2 D5:2 G5:2 A5:2 Bb5:2 | A5:3 F5:3 D5:2 F5:2 A5:2 D6:4 |"
      "C6:3 Bb5:3 G5:2 Eb5:4 G5:4 | A5:8 G5:2 E5:2 C#5:2 A4:2 , |";
  s.echoGain = 80;
  // Over a D pedal until the melody lands, then the chords move.
  const Harmony pedal = {{Span::kBar, {"Dm", "Dm", "Bb/D", "Gm/D", "A7/C#", "Dm", "Bb/D"}},
                         {Span::kHalf, {"Eb/D", "A7/C#"}},
                         {Span::kBar, {"Dm"}}};
  const Harmony moving = {{Span::kBar, {"Gm", "Dm/F", "Eb", "A7", "Gm", "Dm/F", "Eb", "A7"}}};
  s.bass = {Wave::kTriangle, 40, 2000, 200, 1000, 9600, 0, 400};
  const Patterns gallop = {"R:2 R:1 R:1 R:2 R:2 O:2 R:2 F:2 R:2", "R:2 R:1 R:1 R:2 F:2", ""};
  s.bassScore = OverHarmony(pedal, gallop, 0, 38) + OverHarmony(moving, gallop, 0, 38);
  s.arp = {Wave::kPulse12, 30, 1500, 80, 700, 8200, 70, 200};
  s.arpScore = OverHarmony(pedal, {Times("1:1 2:1 3:1 2:1", 4), Times("1:1 2:1 3:1 2:1", 2), ""}, 62, 0) +
               OverHarmony(moving, {Times("1:1 2:1 3:1 4:1", 4), "", ""}, 62, 0);
  const std::string beat = "k.h.s.hkh.k.s.h.", fill = "k.h.s.hkh.k.s.ss";
  // A crash where the melody lands in bar 9; the roll that leads round is at the loop's end.
  s.drums = "k..hk..hk..hk.hh" + Times(beat, 3) + fill + Times(beat, 3) + "c.h.s.hkh.k.s.h." +
            Times(beat, 3) + fill + Times(beat, 3) + "k.h.s.hks.s.ssss";
  s.drumVolume = 11000;
  return s;
}

}  // namespace sound
