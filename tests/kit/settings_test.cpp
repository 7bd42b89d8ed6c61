#include "kit/window/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kit {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yokero-settings.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/config/yokero/settings.ini";
  }
  void TearDown() override {
    chmod(folder_.c_str(), 0700);
    fs::remove_all(folder_);
  }
  void Write(const std::string& text) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  std::string folder_;
  std::string path_;
};

TEST_F(SettingsTest, RoundTripMakesTheFolders) {
  const WindowSettings saved{1300, 1000, true};
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, saved, error)) << error;
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(read, saved);
  // Only the file itself is left: the temporary one was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path_).parent_path()), fs::directory_iterator()),
            1);
}

TEST_F(SettingsTest, MissingFileIsTheDefaultsWithoutAWord) {
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(read, WindowSettings{});
}

struct FileCase {
  const char* name;
  std::string text;
  WindowSettings expected;  // the defaults where a line could not be read
  const char* problem;      // "" when all was well
};

const FileCase kFiles[] = {
    {"CommentsBlankLinesAndSpaces",
     "# left so\n\n width = 1280 \r\nheight=960\nfullscreen=1\n",
     {1280, 960, true},
     ""},
    {"NoFinalNewline", "fullscreen=1", {0, 0, true}, ""},
    {"Garbage", "\x89PNG\r\n\x1a\n", {}, "line 1 is not key=value"},
    {"UnknownKeyKeepsTheRest",
     "width=1280\nheight=960\ncolour=blue\n",
     {1280, 960, false},
     "line 3 has an unknown key \"colour\""},
    {"TooSmall",
     "width=320\nheight=240\nfullscreen=1\n",
     {0, 0, true},
     "line 1 width must be a whole number from 640 to 16384 (and 1 more)"},
    {"NotANumber", "width=wide\nheight=960\n", {}, "line 1 width must be a whole number"},
    {"HugeNumber", "width=99999999999999999999\nheight=960\n", {}, "line 1 width must be a whole number"},
    {"FullscreenNotABoolean", "fullscreen=yes\n", {}, "line 1 fullscreen must be 0 or 1"},
    {"HalfASize", "width=1280\n", {}, "it has a width without a height"},
    {"FarTooLong", std::string(100000, '#'), {}, "it is longer than a settings file can be"},
    // Not even read: a word of 10 MB.
    {"TenMegabyteWord",
     "width=" + std::string(10'000'000, '9'),
     {},
     "cannot read it: the file is larger than 1 MiB"},
    {"ByteOrderMark", "\xEF\xBB\xBFwidth=1280\r\nheight=960\r\n", {1280, 960, false}, ""},
    // What the file holds is quoted safe to print: a terminal obeys none of it.
    {"TerminalControls", "\x1b[2K\x1b[32m=1\n", {}, "line 1 has an unknown key \"\\x1b[2K\\x1b[32m\""},
};

class SettingsFileTest : public SettingsTest, public testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileTest, TakesWhatItCanAndNamesTheRest) {
  const FileCase& c = GetParam();
  Write(c.text);
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(read, c.expected);
  if (*c.problem == '\0') {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// No file at all in the file's place: the defaults at once, and one phrase, never a wait for a writer.
struct PlaceCase {
  const char* name;
  void (*make)(const std::string& path);
};

const PlaceCase kPlaces[] = {
    {"Folder", [](const std::string& p) { fs::create_directories(p); }},
    {"Pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
    {"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
};

class SettingsPlaceTest : public SettingsTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(SettingsPlaceTest, GivesTheDefaultsAndSaysItIsNoFile) {
  fs::create_directories(fs::path(path_).parent_path());
  GetParam().make(path_);
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(problem, "cannot read it: not a regular file");
  EXPECT_EQ(read, WindowSettings{});
}

INSTANTIATE_TEST_SUITE_P(Places, SettingsPlaceTest, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// A settings file kept elsewhere through a link (as dotfile managers keep them) is written where it lies,
// with its own permissions, and the link stays a link; one the user made read-only is left as it is.
TEST_F(SettingsTest, ALinkIsWrittenThroughAndAReadOnlyFileLeftAlone) {
  const std::string kept = folder_ + "/dotfiles/settings.ini";
  fs::create_directories(folder_ + "/dotfiles");
  std::ofstream(kept) << "fullscreen=0\n";
  chmod(kept.c_str(), 0640);
  fs::create_directories(fs::path(path_).parent_path());
  fs::create_symlink("../../dotfiles/settings.ini", path_);
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, {1280, 960, true}, error)) << error;
  EXPECT_TRUE(fs::is_symlink(path_));
  struct stat st {};
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(read, (WindowSettings{1280, 960, true})) << problem;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ + "/dotfiles"), fs::directory_iterator()), 1);

  chmod(kept.c_str(), 0444);
  EXPECT_FALSE(SaveSettings(path_, {640, 480, false}, error));
  EXPECT_TRUE(error.ends_with("dotfiles/settings.ini is read-only, so it is left as it is")) << error;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(read, (WindowSettings{1280, 960, true}));
  EXPECT_TRUE(fs::is_symlink(path_));
}

TEST_F(SettingsTest, BadFileIsReplacedWholeByTheNextSave) {
  Write("width=1280\nheight=960\nnonsense\n");
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, {1280, 960, true}, error)) << error;
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(read, (WindowSettings{1280, 960, true}));
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  Write("fullscreen=0\n");
  const std::string folder = fs::path(path_).parent_path();
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, {1280, 960, true}, error));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  chmod(folder.c_str(), 0700);
  WindowSettings read;
  std::string problem;
  LoadSettings(path_, read, problem);
  EXPECT_EQ(read, WindowSettings{});  // the old file stands, whole
}

TEST_F(SettingsTest, AFileInPlaceOfTheFolderSaysSo) {
  // Writable or not, a plain file where the folder should be stops the save (as root too).
  fs::create_directories(folder_ + "/config");
  std::ofstream(folder_ + "/config/yokero") << "not a folder";
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, {1280, 960, false}, error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

struct PathCase {
  const char* config;
  const char* home;
  const char* expected;
};

TEST(SettingsPath, FollowsTheXdgConfigFolder) {
  const PathCase cases[] = {
      {"/c", "/h", "/c/yokero/settings.ini"},
      {nullptr, "/h", "/h/.config/yokero/settings.ini"},
      {"relative", "/h", "/h/.config/yokero/settings.ini"},
      {"", "/h", "/h/.config/yokero/settings.ini"},
      {nullptr, nullptr, ""},
  };
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedConfig = config ? config : "";
  const std::string savedHome = home ? home : "";
  for (const PathCase& c : cases) {
    c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsPath(), c.expected) << (c.config ? c.config : "(unset)");
  }
  config ? setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  home ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace kit
