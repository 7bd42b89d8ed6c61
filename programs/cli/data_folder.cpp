#include "programs/cli/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/state/asset_table.h"

namespace cli {
namespace {

// Two of the game's own files, the title's figure and the defeat sound: a data folder holds one of them at
// least. A desktop in Japanese names the user's pictures and music folders 画像/ and 音楽/ too, so those
// names alone do not make a home the data folder; and a game folder that has lost one file is still the
// game's, and plays without it.
constexpr const char* kGameFiles[] = {kPictureRows[PictureSlotOf("chara1.png")].path, SoundPathOf("se.ogg")};

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HoldsData(const std::string& folder) {
  for (const char* file : kGameFiles) {
    if (IsFile(folder + "/" + file)) return true;
  }
  return false;
}

// "画像/chara1.png or 音楽/se.ogg", for the line that says a folder lacks them.
std::string GameFiles() {
  std::string names;
  for (const char* file : kGameFiles) names += (names.empty() ? "" : " or ") + std::string(file);
  return names;
}

// The installation's data folder, found from where the program itself lies.
std::string InstalledData() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  const std::filesystem::path program(std::string(self, static_cast<size_t>(length)));
  return (program.parent_path() / YOKERO_DATA_FROM_GAME).lexically_normal().string();
}

std::string WorkingFolder() {
  char here[PATH_MAX];
  return getcwd(here, sizeof here) ? here : ".";
}

// `path` as a player reads it: "/usr/games/../share/yokero" is /usr/share/yokero.
std::string Shown(const std::string& path) {
  const std::string normal = std::filesystem::path(path).lexically_normal().string();
  return normal.size() > 1 && normal.back() == '/' ? normal.substr(0, normal.size() - 1) : normal;
}

std::string MissingFrom(const std::string& folder) {
  return "Yokero's pictures and sounds are missing from " + Shown(folder) + ".";
}

}  // namespace

std::string StartUpProblem::Line() const { return detail.empty() ? plain : plain + " (" + detail + ")"; }

std::string StartUpProblem::Box() const { return detail.empty() ? plain : plain + "\n\n" + detail; }

bool EnterDataFolder(const std::string& assets, StartUpProblem& problem) {
  if (!assets.empty()) {
    problem.plain = MissingFrom(assets) + " Check --assets.";
    if (chdir(assets.c_str()) != 0) {
      problem.detail = "cannot enter " + Shown(assets) + ": " + std::strerror(errno);
      return false;
    }
    if (!HoldsData(".")) {
      problem.detail = Shown(assets) + (IsFolder("画像") || IsFolder("音楽")
                                            ? " does not hold the game's own " + GameFiles()
                                            : " holds neither 画像/ nor 音楽/");
      return false;
    }
    problem = {};
    return true;
  }
  const std::string here = WorkingFolder();
  const std::vector<std::string> places = {here, here + "/assets", InstalledData()};
  for (const std::string& place : places) {
    if (place.empty() || !HoldsData(place)) continue;
    if (place == here || chdir(place.c_str()) == 0) return true;
    problem.plain = MissingFrom(place) + " Reinstall Yokero.";
    problem.detail = "cannot enter " + Shown(place) + ": " + std::strerror(errno);
    return false;
  }
  // The installation's folder is where a player's copy keeps them; a copy run from elsewhere names the
  // folder it was started in.
  problem.plain = MissingFrom(places[2].empty() ? here : places[2]) + " Reinstall Yokero.";
  problem.detail = "none of " + places[0] + ", " + places[1] + (places[2].empty() ? "" : " or " + places[2]) +
                   " holds " + GameFiles() + "; --assets DIR names their folder";
  return false;
}

std::vector<const char*> SoundsPlayedFromFiles() {
  std::vector<const char*> paths;
  for (const SoundRow& row : kSoundRows) {
    if (!row.clip) paths.push_back(row.path);
  }
  return paths;
}

bool EnterDataFolder(const std::string& assets, std::string& error) {
  StartUpProblem problem;
  if (EnterDataFolder(assets, problem)) return true;
  error = problem.Line();
  return false;
}

}  // namespace cli
