// The two full-window pictures: the Game-over screen and the ending picture.
#include <cstdint>

#include "tools/asset_maker/art.h"
#include "tools/asset_maker/figures.h"
#include "tools/asset_maker/palette.h"
#include "tools/asset_maker/text_render.h"

namespace art {
namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kScreenScale = 4;  // the scenes are drawn on a 160 × 120 art grid

void Centre(Canvas& screen, const Canvas& item, int y) {
  Compose(screen, item, (kScreenW - item.width()) / 2, y);
}

Canvas Outlined(Canvas c) {
  Outline(c, kInk);
  return c;
}

}  // namespace

Canvas GameOverPicture(bool english) {
  // The scene: the enemy looms over the fallen player. The white of the frame shows around it.
  Canvas scene(kScreenW / kScreenScale, kScreenH / kScreenScale);
  scene.BlendEllipse(80, 68, 34, 4, WithAlpha(kSteelShade, 90));  // the shadow they stand on
  Canvas fallen = DrawPerson(Facing::kDown, Pose::kWalk0, kPlayerOutfit);
  fallen = Turn(fallen, {0, 1});
  Outline(fallen, kInk);
  Compose(scene, fallen, 44, 43);
  // Little stars circle the fallen player's head.
  for (const Point p : {Point{50, 44}, Point{56, 41}, Point{62, 44}}) {
    scene.Set(p.x, p.y, kFlameYellow);
    scene.Set(p.x - 1, p.y, kFlameOrange);
    scene.Set(p.x + 1, p.y, kFlameOrange);
    scene.Set(p.x, p.y - 1, kFlameOrange);
    scene.Set(p.x, p.y + 1, kFlameOrange);
  }
  Canvas enemy = ScaleDown(EnemyPicture(), kFigureScale);
  Compose(scene, enemy, 84, 38);
  Canvas screen = ScaleUp(scene, kScreenScale);

  Centre(screen, RenderText("GAME OVER", 24, 4, kRed, kInk), 24);
  // The two keys of the screen, in one language.
  Centre(screen,
         RenderText(english ? "R: back to the title" : "Rキー：タイトルにもどる", 16, 2, kInk, kClear), 318);
  Centre(screen, RenderText(english ? "Esc: quit the game" : "Escキー：ゲームをおわる", 16, 2, kInk, kClear),
         390);
  return screen;
}

Canvas ClearPicture() {
  Canvas scene(kScreenW / kScreenScale, kScreenH / kScreenScale);
  for (int y = 0; y < 80; ++y) scene.FillRect(0, y, 160, 1, y < 26 ? 0xFF7CC8F8 : y < 56 ? kSky : kSkyLight);
  scene.FillEllipse(22, 20, 9, 9, kFlameYellow);
  scene.FillEllipse(22, 20, 6, 6, 0xFFFFF3A0);
  for (const Point c : {Point{58, 24}, Point{128, 14}, Point{100, 40}}) {
    scene.FillEllipse(c.x, c.y, 9, 3, kWhite);
    scene.FillEllipse(c.x - 4, c.y - 2, 4, 3, kWhite);
    scene.FillEllipse(c.x + 3, c.y - 3, 5, 3, kWhite);
  }
  scene.FillEllipse(30, 86, 52, 16, kGrassShade);
  scene.FillEllipse(110, 90, 64, 18, 0xFF4AB44E);
  scene.FillRect(0, 88, 160, 32, kGrass);
  for (int x = 3; x < 160; x += 7) scene.Set(x, 92 + (x * 5) % 23, kGrassShade);
  Compose(scene, GateArt("paka3", false), 111, 71);
  // The path out of the gate, and the two friends on it, cheering.
  scene.FillPolygon({{40, 120}, {70, 96}, {118, 96}, {118, 120}}, kMortar);
  Compose(scene, Outlined(DrawPerson(Facing::kDown, Pose::kCheer, kPlayerOutfit)), 50, 72);
  Compose(scene, Outlined(DrawPerson(Facing::kDown, Pose::kCheer, kFriendOutfit)), 76, 72);
  // Confetti, placed by a fixed little generator so the picture never changes.
  const Colour confetti[5] = {kRed, kFlameYellow, kShirtBlue, kShirtGreen, kHairPink};
  uint32_t seed = 12345;
  for (int i = 0; i < 70; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % 160);
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>((seed >> 8) % 70) + 2;
    scene.FillRect(x, y, 2, 1 + i % 2, confetti[i % 5]);
  }
  Canvas screen = ScaleUp(scene, kScreenScale);
  Centre(screen, RenderText("CLEAR!", 24, 4, kFlameYellow, kInk), 40);
  return screen;
}

}  // namespace art
