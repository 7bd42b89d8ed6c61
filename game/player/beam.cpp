#include "game/player/beam.h"

#include "game/state/counters.h"
#include "game/state/field.h"
#include "kit/kit.h"

namespace {

constexpr int32_t kBeamReach = 640;
constexpr int32_t kBeamHalfHeight = 240;
constexpr int32_t kBeamRise = 144;  // the beam's corner stands 48 px right of the centre and 144 px above

struct BeamPicture {
  int32_t firstTick;
  int32_t lastTick;
  int slot;
  bool beside;  // at the beam's corner rather than in the figure's place
};
// Between the charge pictures, ticks 50, 75, 100, 125 and 150 leave the player's place empty.
constexpr BeamPicture kBeamPictures[] = {
    {1, 49, kBeamFirstChargeSlot + 0, false},        {51, 74, kBeamFirstChargeSlot + 1, false},
    {76, 99, kBeamFirstChargeSlot + 2, false},       {101, 124, kBeamFirstChargeSlot + 3, false},
    {126, 149, kBeamFirstChargeSlot + 4, false},     {151, kForever, kBeamFirstChargeSlot + 5, false},
    {176, kForever, kBeamFirstChargeSlot + 6, true}, {201, kForever, kBeamSlot, true},
};

}  // namespace

bool InBeamRegion(int32_t playerX, int32_t playerY, int32_t targetX, int32_t targetY) {
  const int64_t x = playerX;
  const int64_t y = playerY;
  return x < targetX && targetX < x + kBeamReach && y - kBeamHalfHeight < targetY &&
         targetY < y + kBeamHalfHeight;
}

void StepBeam(GameState& s, const PictureTable& pictures) {
  if (!s.beamActive) return;
  s.beamTimer += 1;
  const int32_t t = s.beamTimer;
  const int32_t x = s.playerX;
  const int32_t y = s.playerY;
  for (const BeamPicture& p : kBeamPictures) {
    if (t < p.firstTick || t > p.lastTick) continue;
    if (p.beside) {
      DrawPicture(x + kFigureHalf, y - kBeamRise, pictures[p.slot], 1);
    } else {
      DrawPicture(x - kFigureHalf, y - kFigureHalf, pictures[p.slot], 1);
    }
  }
  // The hits look at where the targets stand now, before they move in this tick, alive or not.
  if (t > kBeamChargeTicks) {
    if (InBeamRegion(x, y, s.missileX, s.missileY)) s.missileAlive = 0;
    if (InBeamRegion(x, y, s.phantomX, s.phantomY)) s.phantomAlive = 0;
  }
  if (t > kBeamEndTick) s.beamActive = 0;
}

bool BeamStartRequested(const GameState& s, const KeySnapshot& keys) {
  return KeyDown(keys, kKeyK) && !s.beamActive && s.beamTimer < kBeamChargeTicks;
}

void StartBeam(GameState& s) {
  if (!s.superActive) s.beamActive = 1;
}
