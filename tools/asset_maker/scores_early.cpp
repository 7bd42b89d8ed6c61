// music1 and music2: the start of the stage and the Missile's approach.
#include "tools/asset_maker/scores.h"

namespace sound {

// Calm but watchful, in A minor: a long note that steps up into the chord, its answer, the same idea from
// D, a half close on E, and the way home over D minor and E. The stage stops it at the end of its sixth
// bar, so that bar is an ending: one last A with the band on the downbeat, then every part lets go and
// the stop falls into the silence after it, which a bar of rest carries on for a stop that comes late.
Song CalmWalk() {
  Song s;
  s.bpm = 114;
  s.bars = 6;
  s.restBars = 1;
  // A hollow square with a soft start and a late, gentle vibrato: a flute rather than a whistle.
  s.lead = {Wave::kPulse50, 500, 4000, 190, 3500, 8000, -40, 600, 20, 9000, 9000};
  s.melody =
      "A4:6 B4:2 C5:4 E5:4 | F5:6 E5:2 C5:4 A4:4 |"
      "D5:6 E5:2 F5:4 A5:4 | G#5:6 F5:2 E5:4 B4:4 , |"
      "C5:4 A5:2 F5:2 E5:4 D5:2 B4:2 | A4:4 -:12 , |";
  s.harmony = {{Span::kBar, {"Am", "F", "Dm", "E7"}}, {Span::kHalf, {"Dm7", "E7"}}, {Span::kHeld, {"Am"}}};
  s.bass = {Wave::kTriangle, 60, 2500, 200, 1500, 11000, 0, 500};
  s.bassScore = OverHarmony(s.harmony, {"R:4 -:2 R:2 F:4 O:4", "R:4 F:4", "R:4 -:12"}, 0, 40);
  s.arp = {Wave::kPulse12, 40, 1800, 90, 900, 11000, 70, 300};
  s.arpScore = OverHarmony(
      s.harmony, {"1:2 2:2 3:2 4:2 3:2 2:2 1:2 2:2", "1:2 2:2 3:2 4:2", "1:1 2:1 3:1 4:4 -:9"}, 57, 0);
  const std::string walk = "k...h.k.s...h..g";
  s.drums = Times(walk, 3) + "k...h.k.s...h.h." + "k...h.k.s.g.s.gs" + "x...............";
  s.drumVolume = 11000;
  return s;
}

// Tense, in D minor: two quick upbeats and a held note, again and again, each time reaching higher over
// a pedal D, then answered down the A7 chord. The second phrase takes the figure up through B flat and
// G minor, turns to the dark E flat and climbs the dominant to a high D. The stage stops it at the end of
// its ninth bar: that high D is the last hit, and the band stops with it; a bar of rest follows.
Song SomethingComing() {
  Song s;
  s.bpm = 135;
  s.bars = 9;
  s.restBars = 1;
  // A nasal pulse, quick to speak, with a fast, narrow, early vibrato: nervous.
  s.lead = {Wave::kPulse25, 100, 2000, 170, 2000, 8000, -50, 500, 28, 3000, 6000};
  s.melody =
      "A4:1 A4:1 -:1 D5:3 -:2 A4:1 A4:1 -:1 F5:3 -:2 | Bb4:1 Bb4:1 -:1 D5:3 -:2 Bb4:1 Bb4:1 -:1 G5:3 -:2 |"
      "A4:1 A4:1 -:1 E5:3 G5:2 E5:2 C#5:2 A4:4 | D5:2 F5:2 A5:4 G5:2 E5:2 C#5:4 , |"
      "F5:1 F5:1 -:1 Bb5:3 -:2 F5:1 F5:1 -:1 D6:3 -:2 | G5:1 G5:1 -:1 Bb5:3 -:2 D6:2 Bb5:2 G5:2 D5:2 |"
      "Eb5:2 G5:2 Bb5:4 A5:2 E5:2 C#5:4 | E5:2 A5:2 C#6:2 E6:4 C#6:2 A5:2 C#6:2 | D6:4 -:12 , |";
  s.echoGain = 80;
  // Over a D pedal while the figure climbs, then the chords move.
  s.harmony = {{Span::kBar, {"Dm", "Gm/D", "A7/C#"}}, {Span::kHalf, {"Dm", "A7"}}, {Span::kBar, {"Bb", "Gm"}},
               {Span::kHalf, {"Eb", "A7"}},           {Span::kBar, {"A7"}},        {Span::kHeld, {"Dm"}}};
  s.bass = {Wave::kTriangle, 40, 2000, 200, 1000, 8400, 0, 400};
  const Patterns gallop = {"R:2 R:1 R:1 R:2 R:2 O:2 R:2 F:2 R:2", "R:2 R:1 R:1 R:2 F:2", "R:4 -:12"};
  s.bassScore = OverHarmony(s.harmony, gallop, 0, 38);
  s.arp = {Wave::kPulse12, 30, 1500, 80, 700, 8200, 70, 200};
  s.arpScore = OverHarmony(
      s.harmony, {Times("1:1 2:1 3:1 2:1", 4), Times("1:1 2:1 3:1 2:1", 2), "1:1 2:1 3:1 4:4 -:9"}, 62, 0);
  const std::string beat = "k.h.s.hkh.k.s.h.", fill = "k.h.s.hkh.k.s.ss";
  // The roll that leads into the last hit.
  s.drums = Times(beat, 3) + fill + Times(beat, 3) + "k.h.s.hks.s.ssss" + "x...............";
  s.drumVolume = 11000;
  return s;
}

}  // namespace sound
