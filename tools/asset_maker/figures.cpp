/*
 * Paints small people shape by shape and turns the player's into finished game pictures.
 * DrawPerson starts from an empty canvas, picks a body painter by pose or facing, then lays the
 * head over it. Later fills cover earlier ones, so their order matters throughout. Costume colours
 * come from the Outfit, which lets one set of shapes serve several characters. PlayerWalkFrames
 * adds the rim, the Super form's glow and the scaling afterwards, while PlayerPortrait adds just
 * the rim and stays at grid size.
 */
#include "tools/asset_maker/figures.h"

namespace art {
namespace {

constexpr int kHeadY = 9;                // centre row of the head
constexpr Colour kFarLimb = 0xFF232A4A;  // the leg behind, in shadow

void DrawHead(Canvas& c, Facing facing, const Outfit& o) {
  c.FillEllipse(16, kHeadY, 6, 5, kSkin);
  // The spikes go in before the hair of the switch below, which paints over their roots. The
  // middle tip lies at row -1, one above the grid.
  if (o.spikyHair) {
    c.FillPolygon({{10, 6}, {11, 0}, {14, 4}}, o.hair);
    c.FillPolygon({{13, 5}, {16, -1}, {19, 5}}, o.hair);
    c.FillPolygon({{18, 4}, {21, 0}, {22, 6}}, o.hair);
  }
  switch (facing) {
    case Facing::kDown:
      c.FillEllipse(16, 5, 6, 2, o.hair);
      c.FillRect(11, 7, 11, 1, o.hair);
      c.FillRect(10, 6, 2, 4, o.hair);
      c.FillRect(21, 6, 2, 4, o.hair);
      c.FillRect(13, 9, 1, 2, kInk);
      c.FillRect(19, 9, 1, 2, kInk);
      c.Set(12, 11, kBlush);
      c.Set(20, 11, kBlush);
      c.FillRect(15, 12, 3, 1, kRedDark);
      break;
    case Facing::kUp:
      // From behind, a hair ellipse as big as the skin one but a row higher hides the face, so no
      // eyes or mouth are drawn.
      c.FillEllipse(16, kHeadY - 1, 6, 5, o.hair);
      c.FillRect(11, 12, 11, 1, o.hair);
      c.Set(10, 10, kSkinShade);
      c.Set(22, 10, kSkinShade);
      break;
    case Facing::kRight:
    case Facing::kLeft:  // drawn facing right and mirrored
      c.FillEllipse(16, 5, 6, 2, o.hair);
      c.FillRect(10, 5, 5, 6, o.hair);
      c.FillRect(15, 7, 6, 1, o.hair);
      c.FillRect(13, 9, 1, 2, kSkinShade);  // the ear
      c.FillRect(20, 9, 1, 2, kInk);
      c.Set(23, 10, kSkin);  // the nose
      c.Set(18, 11, kBlush);
      c.FillRect(20, 12, 2, 1, kRedDark);
      break;
  }
}

// Front or back: arms at the sides, the stride shows as a lifted foot and a raised arm.
void DrawFrontBody(Canvas& c, int phase, const Outfit& o) {
  c.FillRect(12, 15, 9, 6, o.shirt);
  c.FillRect(19, 15, 2, 6, o.shirtShade);
  c.FillRect(12, 21, 9, 2, o.pants);
  // Phase 1 lifts the left foot: its leg shrinks from 4 rows to 2 and its shoe moves from row 27
  // up to 25.
  const int lift[2] = {phase == 1 ? 2 : 0, phase == 2 ? 2 : 0};  // left, right foot
  const int legX[2] = {13, 17};
  for (int side = 0; side < 2; ++side) {
    c.FillRect(legX[side], 23, 3, 4 - lift[side], o.pants);
    c.FillRect(legX[side] - (side == 0 ? 1 : 0), 27 - lift[side], 4, 2, o.shoes);
  }
  // The arm on the side of the lifted foot swings back (lower), the other forward (raised).
  const int armX[2] = {10, 21};
  // In phase 1 the right sleeve starts at row 12 and its hand at 15; on the left they stay at 15
  // and 18.
  const int raise[2] = {phase == 2 ? 3 : 0, phase == 1 ? 3 : 0};
  for (int side = 0; side < 2; ++side) {
    const int top = 15 - raise[side];
    c.FillRect(armX[side], top, 2, 3, o.shirt);
    c.FillRect(armX[side], top + 3, 2, 2, kSkin);
  }
}

// Side view facing right: legs and arms swing forward and back.
void DrawSideBody(Canvas& c, int phase, const Outfit& o) {
  if (phase == 0) {
    c.FillRect(15, 23, 3, 4, o.pants);
    c.FillRect(15, 27, 5, 2, o.shoes);
  } else {
    // The far leg first (darker), then the near one.
    const int nearFoot = phase == 1 ? 21 : 11, farFoot = phase == 1 ? 11 : 21;
    c.Line(16, 23, farFoot, 26, kFarLimb, 3);
    c.FillRect(farFoot - 1, 27, 4, 2, kInk);
    c.Line(16, 23, nearFoot, 26, o.pants, 3);
    c.FillRect(nearFoot - 1, 27, 5, 2, o.shoes);
  }
  c.FillRect(13, 15, 7, 6, o.shirt);
  c.FillRect(13, 21, 7, 2, o.pants);
  if (phase == 0) {
    c.FillRect(15, 15, 2, 4, o.shirtShade);
    c.FillRect(15, 19, 2, 2, kSkin);
  } else {
    const int handX = phase == 1 ? 21 : 11;
    c.Line(16, 16, handX, 19, o.shirtShade, 2);
    c.FillRect(handX - 1, 19, 3, 2, kSkin);
  }
}

void DrawChargeBody(Canvas& c, const Outfit& o) {
  c.Line(16, 23, 20, 26, o.pants, 3);
  c.FillRect(19, 27, 5, 2, o.shoes);
  c.Line(16, 23, 12, 26, o.pants, 3);
  c.FillRect(10, 27, 5, 2, o.shoes);
  c.FillRect(13, 15, 7, 6, o.shirt);
  c.FillRect(13, 21, 7, 2, o.pants);
  c.Line(16, 16, 22, 17, o.shirtShade, 2);
  c.FillRect(22, 15, 2, 4, kSkin);
}

// Torso, legs and shoes repeat what DrawFrontBody paints for phase 0; only the arms differ. A
// change to the standing figure has to be made in both.
void DrawCheerBody(Canvas& c, const Outfit& o) {
  c.FillRect(12, 15, 9, 6, o.shirt);
  c.FillRect(19, 15, 2, 6, o.shirtShade);
  c.FillRect(12, 21, 9, 2, o.pants);
  c.FillRect(13, 23, 3, 4, o.pants);
  c.FillRect(17, 23, 3, 4, o.pants);
  c.FillRect(12, 27, 4, 2, o.shoes);
  c.FillRect(17, 27, 4, 2, o.shoes);
  c.Line(11, 16, 8, 10, o.shirt, 2);
  c.FillRect(7, 8, 2, 2, kSkin);
  c.Line(21, 16, 24, 10, o.shirt, 2);
  c.FillRect(24, 8, 2, 2, kSkin);
}

}  // namespace

Canvas DrawPerson(Facing facing, Pose pose, const Outfit& outfit) {
  Canvas c(kFigureGrid, kFigureGrid);
  const int phase = pose == Pose::kWalk1 ? 1 : pose == Pose::kWalk2 ? 2 : 0;
  if (pose == Pose::kCharge) {
    DrawChargeBody(c, outfit);
    DrawHead(c, Facing::kRight, outfit);
    return c;
  }
  if (pose == Pose::kCheer) {
    DrawCheerBody(c, outfit);
    DrawHead(c, Facing::kDown, outfit);
    return c;
  }
  if (facing == Facing::kRight || facing == Facing::kLeft) {
    DrawSideBody(c, phase, outfit);
  } else {
    DrawFrontBody(c, phase, outfit);
  }
  // The head follows the body because they can overlap: a raised sleeve reaches row 12 at column
  // 11 or 21, where the hair seen from behind also lies.
  DrawHead(c, facing, outfit);
  return facing == Facing::kLeft ? MirrorX(c) : c;
}

// Returns twelve frames, three phases for each facing. AllPictures names them by position, so the
// order of both loops is fixed: frame 4 is facing up in kWalk1 and becomes chara1e.png.
std::vector<Canvas> PlayerWalkFrames(bool super) {
  const Outfit& outfit = super ? kSuperOutfit : kPlayerOutfit;
  std::vector<Canvas> frames;
  for (Facing facing : {Facing::kRight, Facing::kUp, Facing::kDown, Facing::kLeft}) {
    for (Pose pose : {Pose::kWalk0, Pose::kWalk1, Pose::kWalk2}) {
      Canvas c = DrawPerson(facing, pose, outfit);
      // Rim and glow are added on the small grid, so ScaleUp enlarges them together with the
      // figure.
      Outline(c, kInk);
      if (super) Glow(c, kGlowGold, 2, 170);
      frames.push_back(ScaleUp(c, kFigureScale));
    }
  }
  return frames;
}

Canvas PlayerPortrait() {
  Canvas c = DrawPerson(Facing::kDown, Pose::kWalk0, kPlayerOutfit);
  Outline(c, kInk);
  return c;
}

}  // namespace art
