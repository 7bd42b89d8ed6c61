/*
 * Runs play as a fixed sequence of steps over one shared GameState, repeated behind the Frame
 * protocol. Drawing is mixed with moving, so the call order decides both what covers what and
 * which position a picture shows. A defeat leaves the tick at once, skipping the later steps, and
 * PlayLoop hands its clock value on.
 */
#include "game/shell/play_tick.h"

#include "game/player/beam.h"
#include "game/player/jump.h"
#include "game/player/super_form.h"
#include "game/player/walk.h"
#include "game/shell/ending.h"
#include "game/shell/frame.h"
#include "game/stage/contact.h"
#include "game/stage/missile.h"
#include "game/stage/phantom.h"
#include "game/stage/rescue_gate.h"
#include "game/stage/stage_clock.h"
#include "game/stage/wanderer.h"

namespace {

// Step 8: player, Wanderer, Phantom, each x before y.
void ClampToField(GameState& s) {
  ClampPlayer(s);
  ClampWanderer(s);
  ClampPhantom(s);
}

}  // namespace

// Steps 1 to 15 see the clock as the tick found it, steps 17 to 26 see it one higher.
std::optional<int32_t> PlayTick(Game& game) {
  GameState& s = game.state;
  const PictureTable& pictures = game.pictures;
  const SoundTable& sounds = game.sounds;
  const KeySnapshot& keys = game.keys;

  DrawWanderer(s, pictures);          // 2: where the previous tick left it, under everything else
  PlayMusicCues(s, sounds);           // 3
  MovePlayer(s, keys);                // 4
  DrawSuperForm(s, pictures);         // 5
  ReleaseWalkCounters(s, keys);       // 6
  QuitOnEscape(keys);                 // 7
  ClampToField(s);                    // 8
  StepWandererFirstPhase(s);          // 9
  UpdateJump(s);                      // 10
  // Placed after UpdateJump so the starting tick gets only the 20 px kick; the next tick's update
  // adds 19.
  StartJump(s, keys);                 // 11
  TickSuperForm(s);                   // 12
  // Follows TickSuperForm, so the tick that starts the form is not counted.
  StartSuperForm(s, keys);            // 13
  StepBeam(s, pictures);              // 14
  if (BeamStartRequested(s, keys)) {  // 15a: no player figure and no Wanderer check in this tick
    StartBeam(s);
  } else {  // 15b
    DrawNormalPlayer(s, pictures);
    if (WandererTouchesPlayer(s)) return s.stageClock;
  }
  AdvanceStageClock(s);                              // 16
  RunFirstClockEvents(s, sounds);                    // 17
  StepMissile(s, pictures);                          // 18
  // This defeat reports the advanced clock: in a tick begun at 1000 the Wanderer's returns 1000,
  // the Missile's 1001.
  if (MissileTouchesPlayer(s)) return s.stageClock;  // 19
  AnnouncePowerUp(s, sounds);                        // 20
  StepWandererSecondPhase(s);                        // 21
  AnnouncePhantom(s, sounds);                        // 22
  StepPhantom(s, pictures);                          // 23
  AnnounceRescue(s);                                 // 24
  DrawRescueGate(s, pictures);                       // 25
  // RunEnding loops inside this tick and returns only after a failed Frame protocol call; PlayLoop
  // then makes its own test.
  if (GoalReached(s)) RunEnding(game);               // 26
  return std::nullopt;                               // 27
}

std::optional<int32_t> PlayLoop(Game& game) {
  while (FrameProtocol(game, Screen::Play)) {  // 1
    // The test is for a value being present, so a defeat at clock 0 counts too.
    if (const auto defeat = PlayTick(game)) return defeat;
  }
  return std::nullopt;
}
