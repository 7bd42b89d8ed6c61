// Where the game's pictures (画像/) and sounds (音楽/) are: the folder given with --assets, or else the
// first of these that holds them: the working folder, assets/ below it (the source tree), and the data
// folder of an installation, found from the program's own place (/proc/self/exe), so that an installed
// tree can be moved as a whole. A folder holds them when it holds one of two of the game's own files at
// least (画像/chara1.png, 音楽/se.ogg), not merely folders of those names, which a Japanese home has too.
#pragma once

#include <string>

namespace cli {

// Makes the data folder the working folder: the game loads 画像/ and 音楽/ from there. `assets` is the
// --assets folder, or empty. False, with one line in `error` saying where it looked and how to name the
// folder, when no folder holds the data.
bool EnterDataFolder(const std::string& assets, std::string& error);

}  // namespace cli
