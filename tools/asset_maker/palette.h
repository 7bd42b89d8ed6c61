// The game's one palette: saturated colours with a dark ink rim, chosen to stand out on the white field.
#pragma once

#include "tools/asset_maker/canvas.h"

namespace art {

// Values are laid out as alpha, red, green, blue, and all here are opaque; DrawSmoke gets its
// translucent tones through WithAlpha.
constexpr Colour kInk = 0xFF2A2238;  // the rim around every figure, and dark details
constexpr Colour kWhite = 0xFFFFFFFF;
constexpr Colour kSkin = 0xFFF6C79E;
constexpr Colour kSkinShade = 0xFFDDA27A;
constexpr Colour kBlush = 0xFFF08C8C;

// The colours of kPlayerOutfit. The trousers and shoes are shared with kFriendOutfit, so changing
// them alters both figures.
constexpr Colour kHairBrown = 0xFF6B3F22;
constexpr Colour kShirtBlue = 0xFF3A78D8;
constexpr Colour kShirtBlueShade = 0xFF2A56A8;
constexpr Colour kPantsNavy = 0xFF2F3A64;
constexpr Colour kShoeBrown = 0xFF7A3E1C;

// The Super form's colours; its shoes use kRedDark from further down.
constexpr Colour kHairGold = 0xFFFFD23A;
constexpr Colour kShirtFlame = 0xFFF0562A;
constexpr Colour kShirtFlameShade = 0xFFB8361C;
constexpr Colour kPantsCrimson = 0xFF7A1F3A;
constexpr Colour kGlowGold = 0xFFFFE25A;

constexpr Colour kHairPink = 0xFFE86AA8;
constexpr Colour kShirtGreen = 0xFF3DB45A;
constexpr Colour kShirtGreenShade = 0xFF27843E;

constexpr Colour kEnemyPurple = 0xFF7A2FA0;
constexpr Colour kEnemyPurpleShade = 0xFF51186E;
constexpr Colour kEnemyBelly = 0xFFA75FCB;
constexpr Colour kBone = 0xFFF2E6C8;
constexpr Colour kEyeYellow = 0xFFFFE84A;
// Both reds reach beyond the enemy: kRed also colours the missile and the bursts, kRedDark the
// people's mouths.
constexpr Colour kRed = 0xFFE0303A;
constexpr Colour kRedDark = 0xFF9E1A26;

constexpr Colour kSteel = 0xFFD2D6E0;
constexpr Colour kSteelShade = 0xFF8C93A6;
constexpr Colour kFlameOrange = 0xFFFF8A1C;
constexpr Colour kFlameYellow = 0xFFFFE04A;

constexpr Colour kBeamCore = 0xFFFFFFFF;
constexpr Colour kBeamCyan = 0xFF8CEBFF;
constexpr Colour kBeamBlue = 0xFF3C9EFF;

constexpr Colour kBrick = 0xFFB65A3C;
// BreakHole also uses this to mark the rim in its mask, so it must stay different from kWhite and
// kClear, or the wrong pixels would be inked.
constexpr Colour kBrickShade = 0xFF8A3E28;
constexpr Colour kMortar = 0xFFE2D3B8;
constexpr Colour kStone = 0xFF9A9AA6;
constexpr Colour kSmoke = 0xFFB9B4B0;
constexpr Colour kSky = 0xFF9FDCFF;
constexpr Colour kSkyLight = 0xFFCDEEFF;
constexpr Colour kGrass = 0xFF5CC85A;
constexpr Colour kGrassShade = 0xFF3C9A44;
constexpr Colour kDarkHole = 0xFF3A2A3A;

}  // namespace art
