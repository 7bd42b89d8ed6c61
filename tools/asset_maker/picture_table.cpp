// Every picture of the game, named as the game loads it, in its load order.
#include <string>

#include "tools/asset_maker/art.h"

namespace art {

std::vector<NamedPicture> AllPictures() {
  std::vector<NamedPicture> all;
  const std::string walkNames[12] = {"1", "1b", "1c", "1d", "1e", "1f", "1g", "1h", "1i", "1j", "1k", "1l"};
  const std::vector<Canvas> walk = PlayerWalkFrames(false);
  for (int i = 0; i < 12; ++i) all.push_back({"chara" + walkNames[i] + ".png", walk[i]});
  all.push_back({"chara2.png", EnemyPicture()});
  all.push_back({"gameover.png", GameOverPicture()});
  // misa1 .. misa8: up, down, left, right, up-right, up-left, down-right, down-left.
  const Heading headings[8] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 8; ++i)
    all.push_back({"misa" + std::to_string(i + 1) + ".png", MissilePicture(headings[i])});
  for (const char* stage : {"hei", "don", "don2", "paka1", "paka2", "paka3"})
    all.push_back({std::string(stage) + ".png", GatePicture(stage)});
  all.push_back({"kuria.png", ClearPicture()});
  const std::vector<Canvas> super = PlayerWalkFrames(true);
  for (int i = 0; i < 12; ++i) all.push_back({"schara" + walkNames[i] + ".png", super[i]});
  for (int stage = 1; stage <= 6; ++stage)
    all.push_back({"kame" + std::to_string(stage) + ".png", ChargePicture(stage)});
  all.push_back({"kame7.png", BeamMouthPicture()});
  all.push_back({"kame10.png", BeamPicture()});
  return all;
}

}  // namespace art
