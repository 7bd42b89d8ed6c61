#include "programs/cli/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

namespace cli {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HoldsData(const std::string& folder) { return IsFolder(folder + "/画像") || IsFolder(folder + "/音楽"); }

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

}  // namespace

bool EnterDataFolder(const std::string& assets, std::string& error) {
  if (!assets.empty()) {
    if (chdir(assets.c_str()) != 0) {
      error = "cannot enter the assets folder " + assets + ": " + std::strerror(errno);
      return false;
    }
    if (!HoldsData(".")) {
      error = "the assets folder " + assets + " holds neither 画像/ nor 音楽/";
      return false;
    }
    return true;
  }
  const std::string here = WorkingFolder();
  const std::vector<std::string> places = {here, here + "/assets", InstalledData()};
  for (const std::string& place : places) {
    if (place.empty() || !HoldsData(place)) continue;
    if (place == here || chdir(place.c_str()) == 0) return true;
    error = "cannot enter the data folder " + place + ": " + std::strerror(errno);
    return false;
  }
  error = "cannot find the game's pictures and sounds (画像/ and 音楽/) in " + places[0] + ", " + places[1] +
          (places[2].empty() ? "" : " or " + places[2]) + "; name their folder with --assets DIR";
  return false;
}

}  // namespace cli
