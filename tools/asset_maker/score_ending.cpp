// music5: the ending, for as long as the Ending screen stays.
#include "tools/asset_maker/scores.h"

namespace sound {

// Warm and happy, in F major: the way out, together. A soft lead that swells into a slow, wide vibrato,
// a second voice holding the chords an octave under it, and an easy beat. The first half rests on C, the
// second turns aside to D minor and comes home through G minor and C; the last bar lets every part go
// before the loop comes round.
Song WayOut() {
  Song s;
  s.bpm = 90;
  s.bars = 12;
  s.lead = {Wave::kPulse25, 1200, 5000, 200, 5000, 7500, -40, 500, 36, 8000, 11000, 24, 30000};
  s.melody =
      "C5:2 F5:2 A5:6 G5:2 F5:2 E5:2 | D5:4 F5:2 A5:2 C6:6 A5:2 | Bb5:3 A5:1 F5:4 D5:4 F5:4 |"
      "E5:4 G5:2 C6:2 G5:8 , | A5:3 G5:1 F5:2 C5:2 F5:4 A5:4 | A5:3 G5:1 E5:4 C5:8 |"
      "D5:2 F5:2 Bb5:6 A5:2 G5:2 F5:2 | E5:2 G5:2 Bb5:6 G5:2 E5:4 , | F5:3 E5:1 D5:4 A5:6 F5:2 |"
      "Bb5:6 A5:2 G5:4 F5:4 | G5:2 Bb5:2 D6:4 C6:2 Bb5:2 G5:2 E5:2 | F5:8 -:8 , |";
  s.echoSteps = 3;
  s.echoGain = 80;
  s.harmony = {{Span::kBar, {"F", "Dm7", "Bb", "C", "F", "Am", "Bb", "C7", "Dm", "Bb"}},
               {Span::kHalf, {"Gm7", "C7"}},
               {Span::kHeld, {"F"}}};
  s.second = {Wave::kPulse50, 2000, 6000, 180, 4000, 4000, 50, 600};
  s.secondScore = OverHarmony(s.harmony, {"3:8 2:8", "3:8", "3:8 -:8"}, 60, 0);
  s.bass = {Wave::kTriangle, 60, 2500, 200, 1500, 10000, 0, 500};
  s.bassScore = OverHarmony(s.harmony, {"R:6 F:2 O:4 F:4", "R:6 F:2", "R:8 -:8"}, 0, 41);
  s.arp = {Wave::kPulse12, 40, 1800, 90, 900, 10000, 70, 300};
  s.arpScore = OverHarmony(
      s.harmony, {"1:2 2:2 3:2 4:2 3:2 2:2 1:2 2:2", "1:2 2:2 3:2 2:2", "1:2 2:2 3:2 4:2 -:8"}, 60, 0);
  s.drums = Times("k...h...s...h.h.", 11) + "k...h...s.h.s...";
  s.drumVolume = 11000;
  return s;
}

}  // namespace sound
