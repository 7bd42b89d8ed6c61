/*
 * Plays out the goal: RunEnding stops the stage music, plays the jingle and pauses, then repeats
 * EndingTick while the Frame protocol succeeds. The tick count kept in GameState decides which
 * lines show and when the picture moves.
 */
#include "game/shell/ending.h"

#include <limits>

#include "game/shell/frame.h"
#include "game/state/counters.h"
#include "game/state/field.h"
#include "kit/kit.h"

namespace {

constexpr int kJinglePauseMs = 1000;
constexpr int kLineX = 10;
constexpr int32_t kPictureLeavesAfter = 200;

struct EndingLine {
  int32_t after;  // shown once endingTicks is above this
  int y;
  const char* text;
};
constexpr EndingLine kEndingLines[] = {
    {200, 200, "あなたはすごい"},
    {250, 250, "こんなゲームをクリアしたあなたはすごい"},
    {300, 300, "この画面を見ている人がいるなら本当に嬉しいです。"},
    {350, 350, "プレイしてくれてありがとうございました。"},
    {400, 400, "ESCAPEキーか右上の×で終了してください。"},
};

}  // namespace

void RaiseEndingPicture(GameState& s) {
  // Comparing before subtracting keeps the int32 from overflowing: from the minimum plus 100 one
  // last rise lands on the minimum, from plus 99 none follows.
  if (s.endingPictureY >= std::numeric_limits<int32_t>::min() + kEndingPictureRise) {
    s.endingPictureY -= kEndingPictureRise;
  }
}

void EndingTick(Game& game) {
  GameState& s = game.state;
  // Tested each tick, so the looped clip is started only when it is not already playing.
  if (IsClipPlaying(game.sounds.music5) == 0) PlaySoundClip(game.sounds.music5, kPlayLooped, 1);
  s.endingTicks = CountedUp(s.endingTicks);
  DrawPicture(0, s.endingPictureY, game.pictures[kEndingSlot], 1);
  // The picture starts to rise in the tick after the first line shows; the lines lie over it.
  if (s.endingTicks > kPictureLeavesAfter) RaiseEndingPicture(s);
  // Lines stay once shown: at tick 301 the first three are drawn.
  for (const EndingLine& line : kEndingLines) {
    if (s.endingTicks > line.after) DrawLabel(kLineX, line.y, line.text, kBlack, 0);
  }
  QuitOnEscape(game.keys);
}

void RunEnding(Game& game) {
  StopSoundClip(game.sounds.music4);
  if (IsClipPlaying(game.sounds.clearJingle) == 0) PlaySoundClip(game.sounds.clearJingle, kPlayAndWait, 1);
  Sleep(kJinglePauseMs);
  while (FrameProtocol(game, Screen::Ending)) EndingTick(game);
}
