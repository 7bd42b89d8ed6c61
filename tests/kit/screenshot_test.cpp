// F12's picture: where the pictures folder is, and the file that holds the frame.
#include "kit/window/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kit {
namespace {

namespace fs = std::filesystem;

std::string TempFolder() {
  char pattern[] = "/tmp/yokero-pictures.XXXXXX";
  return mkdtemp(pattern) ? pattern : "";
}

struct FolderCase {
  const char* name;
  const char* dirs;  // user-dirs.dirs in the config folder; null: none
  std::map<std::string, std::string> variables;
  const char* expected;  // with CONFIG for the config folder
};

TEST(PicturesFolder, ByTheUsersFoldersElseHomePictures) {
  const std::string config = TempFolder();
  const FolderCase cases[] = {
      {"HomeRelative",
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}},
       "/h/Bilder"},
      {"Absolute",
       "# a comment\nXDG_PICTURES_DIR=\"/srv/shots\"\n",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}},
       "/srv/shots"},
      {"OtherFoldersOnly",
       "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}},
       "/h/Pictures"},
      {"NoFile", nullptr, {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}}, "/h/Pictures"},
      {"RelativeConfigIsNone", nullptr, {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "rel"}}, "/h/Pictures"},
      {"NoHome", nullptr, {}, ""},
  };
  for (const FolderCase& c : cases) {
    fs::remove(config + "/user-dirs.dirs");
    if (c.dirs) std::ofstream(config + "/user-dirs.dirs") << c.dirs;
    const auto read = [&c](const char* name) -> const char* {
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(PicturesFolder(read), c.expected) << c.name;
  }
  fs::remove_all(config);
}

TEST(Screenshot, WritesTheFrameAsANewFileEachTime) {
  const std::string base = TempFolder();
  const std::string folder = base + "/made/Pictures";
  std::vector<uint32_t> frame(640 * 480);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  std::string error;
  const int64_t when = 1767225600;
  const std::string first = SaveScreenshot(folder, frame.data(), 640, 480, when, error);
  ASSERT_NE(first, "") << error;
  const std::string second = SaveScreenshot(folder, frame.data(), 640, 480, when, error);
  ASSERT_NE(second, "") << error;
  EXPECT_EQ(fs::path(first).parent_path(), folder);
  EXPECT_EQ(fs::path(second).filename().string(), fs::path(first).stem().string() + "-2.png");
  for (const std::string& path : {first, second}) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> read(static_cast<size_t>(image.width) * image.height);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_TRUE(read == frame);
  }
  // A file in place of the folder: one phrase, no picture.
  std::ofstream(base + "/file") << "not a folder";
  EXPECT_EQ(SaveScreenshot(base + "/file", frame.data(), 640, 480, when, error), "");
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  fs::remove_all(base);
}

}  // namespace
}  // namespace kit
