// The makers of every picture the game loads, and of the pictures around it (contact sheet, icons).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/asset_maker/canvas.h"

namespace art {

// Figures are drawn on a 32 × 32 grid of art pixels, three screen pixels each: 96 × 96 pictures.
constexpr int kFigureGrid = 32;
constexpr int kFigureScale = 3;

enum class Facing { kRight, kUp, kDown, kLeft };

struct NamedPicture {
  std::string name;  // file name inside 画像/
  Canvas picture;
};

// Walk frames, three phases per facing in the order right, up, down, left (normal or Super form), 96 × 96.
std::vector<Canvas> PlayerWalkFrames(bool super);
// The player standing, facing the viewer, on the 32 × 32 art grid (for icons).
Canvas PlayerPortrait();
Canvas EnemyPicture();
// The Missile for one heading, 96 × 96.
Canvas MissilePicture(Heading heading);
// kame1 .. kame6: the charge, 96 × 96; stage 1 to 6.
Canvas ChargePicture(int stage);
// kame7 and kame10: 640 × 288, the player's centre line is the middle row.
Canvas BeamMouthPicture();
Canvas BeamPicture();
// The Rescue gate, 196 × 196: "hei", "don", "don2", "paka1", "paka2", "paka3".
Canvas GatePicture(const std::string& stage);
// The same on its 49 × 49 art grid; the ending scene shows the open gate without the friend in it.
Canvas GateArt(const std::string& stage, bool friendInside);
// The Game-over screen with its keys told in Japanese (gameover.png), or in English (its twin).
Canvas GameOverPicture(bool english = false);
Canvas ClearPicture();

// Every picture of the game's asset table, in its order (the order the game loads them), each made by
// the maker named for its file.
std::vector<NamedPicture> AllPictures();
// The pictures with words in them drawn again in English, each named as the kit looks for it beside its
// Japanese one (gameover.en.png): no slot of the game's table.
std::vector<NamedPicture> EnglishTwins();
Canvas ContactSheet(const std::vector<NamedPicture>& pictures);
// The desktop icon at `size` pixels (16, 32, 48, 64, 128 or 256).
Canvas Icon(int size);

}  // namespace art
