#include "kit/settings/settings.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/settings/settings_keeper.h"
#include "kit/warn.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// The window as it was left.
PlayerSettings Left(int width, int height, bool fullscreen) {
  PlayerSettings s;
  s.width = width;
  s.height = height;
  s.fullscreen = fullscreen;
  return s;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr uid_t kNobody = 65534;  // nobody, and its group nogroup

struct SaveResult {
  bool saved;
  std::string error;
};

// SaveSettings in a child process that has given up root for nobody: the groups first, then the group,
// then the user, since once the user is given up the rest can no longer be. The child sends whether it
// saved and the error through a pipe; nothing comes back when it could not become nobody or send them.
std::optional<SaveResult> SaveAsNobody(const std::string& path, const PlayerSettings& settings) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 || geteuid() != kNobody)
      _exit(1);
    std::string error;
    const std::string report = (SaveSettings(path, settings, error) ? "1" : "0") + error;
    const bool sent = write(ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    _exit(sent ? 0 : 1);
  }
  close(ends[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      report.empty())
    return std::nullopt;
  return SaveResult{report[0] == '1', report.substr(1)};
}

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
  const PlayerSettings saved = Left(1300, 1000, true);
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, saved, error)) << error;
  PlayerSettings read;
  std::vector<std::string> problems;
  LoadSettings(path_, read, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(read, saved);
  // Only the file itself is left: the temporary one was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path_).parent_path()), fs::directory_iterator()),
            1);
}

TEST_F(SettingsTest, MissingFileIsTheDefaultsWithoutAWord) {
  PlayerSettings read;
  std::vector<std::string> problems;
  LoadSettings(path_, read, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(read, PlayerSettings{});
}

PlayerSettings Chosen(std::optional<Language> language, bool outline, int volume) {
  PlayerSettings s;
  s.language = language;
  s.outline = outline;
  s.volume = volume;
  return s;
}

PlayerSettings Bound(const char* action, const char* keys) {
  PlayerSettings s;
  s.keys.Bind(action, keys);
  return s;
}

struct FileCase {
  const char* name;
  std::string text;
  PlayerSettings expected;            // the defaults where a line could not be read
  std::vector<std::string> problems;  // how each begins; none when all was well
};

const FileCase kFiles[] = {
    {"CommentsBlankLinesAndSpaces",
     "# left so\n\n width = 1280 \r\nheight=960\nfullscreen=1\n",
     Left(1280, 960, true),
     {}},
    {"NoFinalNewline", "fullscreen=1", Left(0, 0, true), {}},
    {"Garbage",
     "\x89PNG\r\n\x1a\n",
     PlayerSettings(),
     {"line 1 is not key=value", "line 2 is not key=value"}},
    {"UnknownKeyKeepsTheRest",
     "width=1280\nheight=960\ncolour=blue\n",
     Left(1280, 960, false),
     {"line 3 has an unknown key \"colour\""}},
    {"TooSmall",
     "width=320\nheight=240\nfullscreen=1\n",
     Left(0, 0, true),
     {"line 1 width must be a whole number from 640 to 16384",
      "line 2 height must be a whole number from 480"}},
    {"NotANumber",
     "width=wide\nheight=960\n",
     PlayerSettings(),
     {"line 1 width must be a whole number", "it has a height"}},
    {"HugeNumber",
     "width=99999999999999999999\nheight=960\n",
     PlayerSettings(),
     {"line 1 width must be", "it has a height"}},
    {"FullscreenNotABoolean", "fullscreen=yes\n", PlayerSettings(), {"line 1 fullscreen must be 0 or 1"}},
    {"HalfASize", "width=1280\n", PlayerSettings(), {"it has a width without a height"}},
    {"FarTooLong", std::string(100000, '#'), PlayerSettings(), {"it is longer than a settings file can be"}},
    {"FourKibibytesExactly",
     "# " + std::string(4083, 'x') + "\nvolume=35\n",
     Chosen(std::nullopt, false, 35),
     {}},
    // Over 4 KiB: the whole lines within the first 4 KiB are read, and the rest named by number.
    {"LongerThanAFileCanBe",
     "lang=en\n" + std::string(100, '\n') + "# " + std::string(4000, 'x') + "\nvolume=35\n[keys]\njump = Z\n",
     Chosen(Language::kEnglish, false, 100),
     {"it is longer than a settings file can be (4 KiB): lines 102 to 105 were not read, "
      "and it is left as it is (the window's size is not kept)"}},
    // A line the limit cuts in two is not read at all: "volume=3" of "volume=35" is no setting.
    {"ALineAcrossTheLimit",
     "# " + std::string(4085, 'x') + "\nvolume=35\n",
     PlayerSettings(),
     {"it is longer than a settings file can be (4 KiB): line 2 was not read"}},
    // Not even read: a word of 10 MB.
    {"TenMegabyteWord",
     "width=" + std::string(10'000'000, '9'),
     PlayerSettings(),
     {"cannot read it: the file is larger than 1 MiB"}},
    {"ByteOrderMark", "\xEF\xBB\xBFwidth=1280\r\nheight=960\r\n", Left(1280, 960, false), {}},
    // What the file holds is quoted safe to print: a terminal obeys none of it.
    {"TerminalControls",
     "\x1b[2K\x1b[32m=1\n",
     PlayerSettings(),
     {"line 1 has an unknown key \"\\x1b[2K\\x1b[32m\""}},
    {"ThePlayersChoices", "lang=en\noutline=1\nvolume=35\n", Chosen(Language::kEnglish, true, 35), {}},
    {"Japanese", "lang = ja\nvolume=0\n", Chosen(Language::kJapanese, false, 0), {}},
    {"BadChoices",
     "lang=fr\noutline=yes\nvolume=101\n",
     PlayerSettings(),
     {"line 1 lang must be ja or en", "line 2 outline must be 0 or 1",
      "line 3 volume must be a whole number"}},
    {"KeysSection", "fullscreen=0\n[keys]\njump = Z\n", Bound("jump", "Z"), {}},
    // A default key moved leaves its action without a key: no fault of any line (the window names it).
    {"ADefaultKeyMoved", "[keys]\ndown = S\n", Bound("down", "S"), {}},
    {"BadKeysEntryKeepsTheRest",
     "[keys]\njump = Zed\njump = Z\nfire = X\nbeam=Z\nquit\n",
     Bound("jump", "Z"),
     {"line 2 in [keys]: unknown key \"Zed\"", "line 4 in [keys]: unknown action \"fire\"",
      "line 5 in [keys]: Z is bound already, to jump", "line 6 is not key=value"}},
    // Ten bad lines are named; past ten, the first ten and how many more.
    {"TenBadLines",
     "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n",
     PlayerSettings(),
     {"line 1 is not key=value", "line 2 is not key=value", "line 3 is not key=value",
      "line 4 is not key=value", "line 5 is not key=value", "line 6 is not key=value",
      "line 7 is not key=value", "line 8 is not key=value", "line 9 is not key=value",
      "line 10 is not key=value"}},
    {"ElevenBadLines",
     "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n",
     PlayerSettings(),
     {"line 1 is not key=value", "line 2 is not key=value", "line 3 is not key=value",
      "line 4 is not key=value", "line 5 is not key=value", "line 6 is not key=value",
      "line 7 is not key=value", "line 8 is not key=value", "line 9 is not key=value",
      "line 10 is not key=value", "and 1 more line it cannot read"}},
    {"ManyBadLines",
     "a\nb\nc\nd\ne\nf\ng\nh\nwidth=1\nj\nk\nl\nm\nn\no\n",
     PlayerSettings(),
     {"line 1 is not key=value", "line 2 is not key=value", "line 3 is not key=value",
      "line 4 is not key=value", "line 5 is not key=value", "line 6 is not key=value",
      "line 7 is not key=value", "line 8 is not key=value", "line 9 width must be",
      "line 10 is not key=value", "and 5 more lines it cannot read"}},
    {"UnknownSectionIsPassedOver",
     "[colours]\nwidth=800\n[keys]\nbeam=X\n",
     Bound("beam", "X"),
     {"line 1 starts an unknown section [colours]"}},
    {"WindowLinesInKeysAreKeys",
     "[keys]\nwidth=1280\n",
     PlayerSettings(),
     {"line 2 in [keys]: unknown action \"width\""}},
};

class SettingsFileTest : public SettingsTest, public testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileTest, TakesWhatItCanAndNamesTheRest) {
  const FileCase& c = GetParam();
  Write(c.text);
  PlayerSettings read;
  std::vector<std::string> problems;
  LoadSettings(path_, read, problems);
  EXPECT_EQ(read, c.expected);
  ASSERT_EQ(problems.size(), c.problems.size());
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// As the window opens: one line for each line of the file that could not be read, then one for each
// action that the [keys] section left without a key.
TEST_F(SettingsTest, TheWindowNamesEachBadLineAndEachActionWithoutAKey) {
  Write("[keys]\ndown = S\njump = P\n");
  ResetWarnings();
  const SettingsKeeper keeper(ReadSettings(path_));
  keeper.SayProblems();
  EXPECT_EQ(WarningFor("settings0"),
            "settings " + path_ +
                ": line 3 in [keys]: P keeps its own meaning and cannot be bound; the "
                "defaults stand for what could not be read");
  EXPECT_EQ(WarningFor("settings1"), "");
  EXPECT_EQ(WarningFor("settings-keys0"),
            "settings " + path_ + ": super has no key now: give it one in [keys]");
  EXPECT_EQ(WarningFor("settings-keys1"), "");
  ResetWarnings();
}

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
  PlayerSettings read;
  std::vector<std::string> problems;
  LoadSettings(path_, read, problems);
  EXPECT_EQ(problems, std::vector<std::string>{"cannot read it: not a regular file"});
  EXPECT_EQ(read, PlayerSettings{});
}

INSTANTIATE_TEST_SUITE_P(Places, SettingsPlaceTest, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// A settings file kept elsewhere through a link (as dotfile managers keep them) is written where it lies,
// with its own permissions and the player's lines, and the link stays a link; one the user made read-only
// is left as it is.
TEST_F(SettingsTest, ALinkIsWrittenThroughAndAReadOnlyFileLeftAlone) {
  const std::string kept = folder_ + "/dotfiles/settings.ini";
  fs::create_directories(folder_ + "/dotfiles");
  std::ofstream(kept) << "lang=en\nfullscreen=0\n";
  chmod(kept.c_str(), 0640);
  fs::create_directories(fs::path(path_).parent_path());
  fs::create_symlink("../../dotfiles/settings.ini", path_);
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, Left(1280, 960, true), error)) << error;
  EXPECT_TRUE(fs::is_symlink(path_));
  struct stat st {};
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadAll(kept), "lang=en\nfullscreen=1\nwidth=1280\nheight=960\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ + "/dotfiles"), fs::directory_iterator()), 1);

  chmod(kept.c_str(), 0444);
  EXPECT_FALSE(SaveSettings(path_, Left(640, 480, false), error));
  EXPECT_TRUE(error.ends_with("dotfiles/settings.ini is read-only, so it is left as it is")) << error;
  EXPECT_EQ(ReadAll(kept), "lang=en\nfullscreen=1\nwidth=1280\nheight=960\n");
  EXPECT_TRUE(fs::is_symlink(path_));
}

// Only a file the player could write in place is written, and a file keeps its owner and its group. The
// file is the player's when the game runs as the player (nobody, in a child process, with the folders
// handed to it); root's own when it runs as root. Another user's file is never replaced, even by root,
// even when anyone may write it.
struct OwnerCase {
  const char* name;
  bool byRoot;         // the game runs as root; else as the player
  const char* target;  // the file the save would write, under the test's folder
  bool throughALink;   // config/yokero/settings.ini is a link to the target, else the target itself
  uid_t owner;         // the target's owner and group
  gid_t group;
  mode_t mode;
  const char* refusal;  // how the error ends; none: the file is written
};

constexpr uid_t kRoot = 0;

const OwnerCase kOwners[] = {
    {"AnotherUsersFileThroughALink", false, "dotfiles/settings.ini", true, kRoot, kRoot, 0644,
     "dotfiles/settings.ini belongs to another user, so it is left as it is"},
    {"AnotherUsersFile", false, "config/yokero/settings.ini", false, kRoot, kRoot, 0644,
     "config/yokero/settings.ini belongs to another user, so it is left as it is"},
    {"AnotherUsersFileAnyoneMayWrite", false, "config/yokero/settings.ini", false, kRoot, kRoot, 0666,
     "config/yokero/settings.ini belongs to another user, so it is left as it is"},
    {"AnotherUsersFileAsRoot", true, "dotfiles/settings.ini", true, kNobody, kNobody, 0644,
     "dotfiles/settings.ini belongs to another user, so it is left as it is"},
    {"AFileItsOwnerMayNotWrite", false, "config/yokero/settings.ini", false, kNobody, kNobody, 0464,
     "config/yokero/settings.ini cannot be written (Permission denied), so it is left as it is"},
    {"AFileOfAGroupThePlayerIsNotIn", false, "config/yokero/settings.ini", false, kNobody, kRoot, 0664,
     "config/yokero/settings.ini cannot keep its group (Operation not permitted), so it is left as it is"},
    {"AFileOfAnotherGroupKeepsIt", true, "config/yokero/settings.ini", false, kRoot, kNobody, 0660, nullptr},
};

class SettingsOwnerTest : public SettingsTest, public testing::WithParamInterface<OwnerCase> {};

TEST_P(SettingsOwnerTest, WritesOnlyWhatThePlayerMayAndKeepsTheOwner) {
  const OwnerCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "files of two users are made as root";
  const std::string target = folder_ + "/" + c.target;
  for (const char* folder : {"/config/yokero", "/dotfiles"}) fs::create_directories(folder_ + folder);
  std::ofstream(target) << "lang=en\nfullscreen=0\n";
  if (c.throughALink) fs::create_symlink("../../" + std::string(c.target), path_);
  ASSERT_EQ(chown(target.c_str(), c.owner, c.group), 0);
  ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
  std::string error;
  bool saved = false;
  if (c.byRoot) {
    saved = SaveSettings(path_, Left(1280, 960, true), error);
  } else {
    for (const char* folder : {"", "/config", "/config/yokero", "/dotfiles"})
      ASSERT_EQ(chown((folder_ + folder).c_str(), kNobody, kNobody), 0);
    const std::optional<SaveResult> result = SaveAsNobody(path_, Left(1280, 960, true));
    ASSERT_TRUE(result) << "no save ran as nobody (uid and gid " << kNobody << ")";
    saved = result->saved;
    error = result->error;
  }
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, c.owner);
  EXPECT_EQ(st.st_gid, c.group);
  EXPECT_EQ(st.st_mode & 07777, c.mode);
  EXPECT_EQ(fs::is_symlink(path_), c.throughALink);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(target).parent_path()), fs::directory_iterator()),
            1);
  if (c.refusal) {
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.ends_with(c.refusal)) << error;
    EXPECT_EQ(ReadAll(target), "lang=en\nfullscreen=0\n");
  } else {
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(ReadAll(target), "lang=en\nfullscreen=1\nwidth=1280\nheight=960\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Owners, SettingsOwnerTest, testing::ValuesIn(kOwners),
                         [](const testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

// A save writes the window's three lines where they stand, or after the part before the first section,
// and keeps every other line as the player wrote it, the lines it cannot read included.
struct SaveCase {
  const char* name;
  const char* before;
  PlayerSettings saved;
  const char* after;
};

const SaveCase kSaves[] = {
    {"NoFileGetsAComment", nullptr, Left(1280, 960, true),
     "# Yokero's settings. The game keeps width, height and fullscreen as the window was left;\n"
     "# the other lines are yours (lang=ja|en, outline=0|1, volume=0..100, a [keys] section: yokero "
     "--help).\n"
     "width=1280\nheight=960\nfullscreen=1\n"},
    {"EachInItsPlace", "# mine\nlang=en\nheight = 480\nvolume=20\nwidth=640\nfullscreen=0\n",
     Left(1300, 1000, true), "# mine\nlang=en\nheight=1000\nvolume=20\nwidth=1300\nfullscreen=1\n"},
    {"MissingOnesBeforeTheFirstSection", "lang=en\n\n[keys]\njump = Z\n", Left(1280, 960, false),
     "lang=en\nwidth=1280\nheight=960\nfullscreen=0\n\n[keys]\njump = Z\n"},
    {"OnlyTheFirstOfEachStays", "fullscreen=1\nfullscreen=1\nnonsense\nvolume=999\n", Left(0, 0, false),
     "fullscreen=0\nnonsense\nvolume=999\n"},
    {"AnUnknownSizeDropsTheSize", "width=1280\nheight=960\noutline=1\n", Left(0, 0, true),
     "outline=1\nfullscreen=1\n"},
    {"NoFinalNewline", "lang=ja", Left(0, 0, false), "lang=ja\nfullscreen=0\n"},
    {"KeysAreNotTheWindows", "[keys]\nwidth=800\n", Left(1280, 960, false),
     "width=1280\nheight=960\nfullscreen=0\n[keys]\nwidth=800\n"},
    {"CommentsOnlyAbove", "# my settings\n", Left(0, 0, true), "# my settings\nfullscreen=1\n"},
};

class SettingsSaveTest : public SettingsTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SettingsSaveTest, KeepsEveryLineItDoesNotOwn) {
  const SaveCase& c = GetParam();
  if (c.before) Write(c.before);
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, c.saved, error)) << error;
  EXPECT_EQ(ReadAll(path_), c.after);
}

INSTANTIATE_TEST_SUITE_P(Saves, SettingsSaveTest, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST_F(SettingsTest, AFolderThatCannotBeWrittenSaysSo) {
  Write("fullscreen=0\n");
  const std::string folder = fs::path(path_).parent_path();
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  std::string error;
  bool saved = false;
  if (geteuid() != 0) {
    saved = SaveSettings(path_, Left(1280, 960, true), error);
  } else {
    // Root writes in any folder: the save runs as nobody instead, in a child process, with the folders
    // handed to nobody first so that it meets them as their owner would.
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    ASSERT_EQ(lchown(folder_.c_str(), kNobody, kNobody), 0);
    const std::optional<SaveResult> result = SaveAsNobody(path_, Left(1280, 960, true));
    ASSERT_TRUE(result) << "no save ran as nobody (uid and gid " << kNobody << ")";
    saved = result->saved;
    error = result->error;
  }
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  chmod(folder.c_str(), 0700);
  PlayerSettings read;
  std::vector<std::string> problems;
  LoadSettings(path_, read, problems);
  EXPECT_EQ(read, PlayerSettings{});  // the old file stands, whole
}

TEST_F(SettingsTest, AFileTooLongToReadIsLeftAsItIs) {
  const std::string players = "# " + std::string(5000, 'x') + "\nlang=en\n";
  Write(players);
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, Left(1280, 960, true), error));
  EXPECT_EQ(error, path_ + ": it is longer than a settings file can be");
  EXPECT_EQ(ReadAll(path_), players);
}

TEST_F(SettingsTest, AFileTheWindowsLinesWouldMakeTooLongIsLeftAsItIs) {
  // Written, it would be cut when read, and the player's last lines lost.
  const std::string players = "# " + std::string(4070, 'x') + "\nlang=en\n";
  Write(players);
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, Left(1280, 960, true), error));
  EXPECT_EQ(error, path_ +
                       ": the window's lines would make it longer than a settings file can be, so it is left "
                       "as it is");
  EXPECT_EQ(ReadAll(path_), players);
}

TEST_F(SettingsTest, AFileInPlaceOfTheFolderSaysSo) {
  // Writable or not, a plain file where the folder should be stops the save (as root too).
  fs::create_directories(folder_ + "/config");
  std::ofstream(folder_ + "/config/yokero") << "not a folder";
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, Left(1280, 960, false), error));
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
