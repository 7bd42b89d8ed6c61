/*
 * Runs the scripted events of a stage from a single counter, s.stageClock. The music cues compare
 * it before the tick's increment, while the stops and announcements come after it and see the new
 * value. No test remembers earlier ticks, so an event is missed if its function is not called at
 * the matching clock value.
 */
#include "game/stage/stage_clock.h"

#include "game/stage/missile.h"
#include "game/stage/music_cues.h"
#include "game/state/counters.h"
#include "kit/kit.h"

namespace {

struct Announcement {
  int32_t first;
  int32_t last;
  int x;
  int y;
  const char* text;
};
constexpr Announcement kSomethingComing = {751, 999, 200, 240, "右下から何か来ています。"};
constexpr Announcement kPowerUp = {2001, 2299, 200, 240, "敵がパワーアップしそうです。"};
constexpr Announcement kPhantomComing = {
    3301, 3699, 10, 240, "敵は左上に幻を作りだそうとしています。幻には当たっても平気らしいです。"};
constexpr Announcement kRescueComing = {4701, 4999, 150, 200, "もうすぐ友達が助けに来てくれそうです。"};

// Both ends count: 751 to 999 shows for 249 ticks.
bool Shows(const Announcement& a, int32_t clock) { return clock >= a.first && clock <= a.last; }

void Draw(const Announcement& a) { DrawLabel(a.x, a.y, a.text, kAnnouncementColour, 0); }

}  // namespace

void PlayMusicCues(const GameState& s, const SoundTable& sounds) {
  // A cue never restarts a clip that still plays, and a clip whose load failed answers -1, not 0.
  for (const MusicCue& cue : kMusicCues) {
    const int32_t clip = sounds.*cue.clip;
    // A clip still playing on the cue's tick loses that cue, since the equality fails once the
    // clock moves on.
    if (IsClipPlaying(clip) == 0 && s.stageClock == cue.clock) PlaySoundClip(clip, cue.mode, 1);
  }
}

void AdvanceStageClock(GameState& s) { s.stageClock = CountedUp(s.stageClock); }

void RunFirstClockEvents(GameState& s, const SoundTable& sounds) {
  if (s.stageClock == kMusic1Stop) {
    StopSoundClip(sounds.music1);
  } else if (s.stageClock == kMusic2Stop) {
    StopSoundClip(sounds.music2);
  } else if (s.stageClock == kMusic3Stop) {
    StopSoundClip(sounds.music3);
  } else if (Shows(kSomethingComing, s.stageClock)) {
    Draw(kSomethingComing);
    // Called again in each tick of the window, not once at its start.
    ReviveMissile(s);
  }
}

void AnnouncePowerUp(const GameState& s, const SoundTable& sounds) {
  if (!Shows(kPowerUp, s.stageClock)) return;
  Draw(kPowerUp);
  StopSoundClip(sounds.music2);
}

void AnnouncePhantom(const GameState& s, const SoundTable& sounds) {
  if (!Shows(kPhantomComing, s.stageClock)) return;
  Draw(kPhantomComing);
  StopSoundClip(sounds.music3);
}

void AnnounceRescue(const GameState& s) {
  if (Shows(kRescueComing, s.stageClock)) Draw(kRescueComing);
}
