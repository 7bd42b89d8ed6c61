// Where the game's pictures (画像/) and sounds (音楽/) are: the folder given with --assets, or else the
// first of these that holds them: the working folder, assets/ below it (the source tree), and the data
// folder of an installation, found from the program's own place (/proc/self/exe), so that an installed
// tree can be moved as a whole. A folder holds them when it holds one of two of the game's own files at
// least (画像/chara1.png, 音楽/se.ogg), not merely folders of those names, which a Japanese home has too.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Why the game cannot start, told to a player: `plain` is a sentence or two with what to do, `detail`
// what went wrong, for whoever looks further.
struct StartUpProblem {
  std::string plain;
  std::string detail;
  // Both on one line, for stderr: "plain (detail)".
  std::string Line() const;
  // The plain words, then the detail on a paragraph of its own: the message box's text.
  std::string Box() const;
};

// Makes the data folder the working folder: the game loads 画像/ and 音楽/ from there. `assets` is the
// --assets folder, or empty. False when no folder holds the data: `problem` names the folder the player
// should look at (the one --assets named, else the installation's), and the detail says where it looked.
bool EnterDataFolder(const std::string& assets, StartUpProblem& problem);
// The same, the problem in one line.
bool EnterDataFolder(const std::string& assets, std::string& error);

// The sounds of the data folder that the game plays straight from their files when it needs them, not
// loaded at start-up: yokero reads them at start-up all the same, to tell a missing one with the rest.
std::vector<const char*> SoundsPlayedFromFiles();

}  // namespace cli
