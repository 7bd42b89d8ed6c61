// Every picture of the game, each made by the maker named for its file, in the order of the game's asset
// table, which is the order the game loads them; then the English twins of those with words in them.
#include <functional>
#include <map>
#include <string>

#include "game/state/asset_table.h"
#include "tools/asset_maker/art.h"
#include "tools/asset_maker/by_file.h"

namespace art {

std::vector<NamedPicture> AllPictures() {
  const std::vector<Canvas> walk = PlayerWalkFrames(false);
  const std::vector<Canvas> super = PlayerWalkFrames(true);
  std::map<std::string, std::function<Canvas()>> makers;
  // The walk cycles: three phases a facing, right, up, down, left.
  const std::string walkNames[12] = {"1", "1b", "1c", "1d", "1e", "1f", "1g", "1h", "1i", "1j", "1k", "1l"};
  for (int i = 0; i < 12; ++i) {
    makers["chara" + walkNames[i] + ".png"] = [&walk, i] { return walk[i]; };
    makers["schara" + walkNames[i] + ".png"] = [&super, i] { return super[i]; };
  }
  makers["chara2.png"] = EnemyPicture;
  makers["gameover.png"] = [] { return GameOverPicture(); };
  // misa1 .. misa8: up, down, left, right, up-right, up-left, down-right, down-left.
  const Heading headings[8] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 8; ++i)
    makers["misa" + std::to_string(i + 1) + ".png"] = [heading = headings[i]] {
      return MissilePicture(heading);
    };
  for (const char* stage : {"hei", "don", "don2", "paka1", "paka2", "paka3"})
    makers[std::string(stage) + ".png"] = [stage] { return GatePicture(stage); };
  makers["kuria.png"] = ClearPicture;
  for (int stage = 1; stage <= 6; ++stage)
    makers["kame" + std::to_string(stage) + ".png"] = [stage] { return ChargePicture(stage); };
  makers["kame7.png"] = BeamMouthPicture;
  makers["kame10.png"] = BeamPicture;

  std::vector<std::string> files;
  for (const PictureRow& row : kPictureRows) files.push_back(row.file);
  std::vector<NamedPicture> all;
  for (const auto& [file, maker] : assets::InTableOrder(std::move(makers), files))
    all.push_back({file, maker()});
  return all;
}

std::vector<NamedPicture> EnglishTwins() { return {{"gameover.en.png", GameOverPicture(true)}}; }

}  // namespace art
