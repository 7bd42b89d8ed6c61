// The people of the game (the player, its Super form, the friend at the gate) on the 32 × 32 art grid.
#pragma once

#include "tools/asset_maker/art.h"
#include "tools/asset_maker/palette.h"

namespace art {

struct Outfit {
  Colour hair;
  Colour shirt;
  Colour shirtShade;
  Colour pants;
  Colour shoes;
  bool spikyHair;  // the Super form's hair stands up
};

constexpr Outfit kPlayerOutfit{kHairBrown, kShirtBlue, kShirtBlueShade, kPantsNavy, kShoeBrown, false};
constexpr Outfit kSuperOutfit{kHairGold, kShirtFlame, kShirtFlameShade, kPantsCrimson, kRedDark, true};
constexpr Outfit kFriendOutfit{kHairPink, kShirtGreen, kShirtGreenShade, kPantsNavy, kShoeBrown, false};

enum class Pose {
  kWalk0,   // standing
  kWalk1,   // one stride
  kWalk2,   // the other stride
  kCharge,  // facing right, both arms stretched forward
  kCheer,   // facing the viewer, both arms up
};

// The figure without its rim, on the 32 × 32 grid; `facing` is ignored by kCharge and kCheer.
Canvas DrawPerson(Facing facing, Pose pose, const Outfit& outfit);

}  // namespace art
