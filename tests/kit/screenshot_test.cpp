// F12's picture: where the pictures folder is, the file that holds the frame, and the saver that writes it
// off the game's thread.
#include "kit/window/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kit {
namespace {

namespace fs = std::filesystem;

std::string TempFolder() {
  char pattern[] = "/tmp/yokero-pictures.XXXXXX";
  return mkdtemp(pattern) ? pattern : "";
}

// What stands in the config folder as user-dirs.dirs besides a file of the case's text.
enum class Dirs { kText, kPipe, kEndless, kHuge };

struct FolderCase {
  const char* name;
  const char* dirs;  // user-dirs.dirs in the config folder; null: none
  std::map<std::string, std::string> variables;
  const char* expected;  // with CONFIG for the config folder
  Dirs kind = Dirs::kText;
  const char* warning = "";  // what the one line about the file says; empty: nothing is said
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
      // A file that is not one, read as every input is: never waited on, never read without end.
      {"APipe",
       nullptr,
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}},
       "/h/Pictures",
       Dirs::kPipe,
       "user-dirs.dirs: not a regular file"},
      {"AnEndlessDevice",
       nullptr,
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}},
       "/h/Pictures",
       Dirs::kEndless,
       "user-dirs.dirs: not a regular file"},
      {"Huge",
       "XDG_PICTURES_DIR=\"/srv/shots\"\n",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", config}},
       "/h/Pictures",
       Dirs::kHuge,
       "user-dirs.dirs: the file is larger than 1 MiB"},
  };
  for (const FolderCase& c : cases) {
    const std::string file = config + "/user-dirs.dirs";
    fs::remove(file);
    if (c.dirs) std::ofstream(file) << c.dirs;
    if (c.kind == Dirs::kPipe) {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    if (c.kind == Dirs::kEndless) fs::create_symlink("/dev/zero", file);
    if (c.kind == Dirs::kHuge) fs::resize_file(file, (1 << 20) + 1);
    const auto read = [&c](const char* name) -> const char* {
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    };
    std::string warning;
    EXPECT_EQ(PicturesFolder(read, &warning), c.expected) << c.name;
    if (*c.warning == 0) {
      EXPECT_EQ(warning, "") << c.name;
    } else {
      EXPECT_EQ(warning, file.substr(0, file.rfind('/') + 1) + c.warning) << c.name;
    }
  }
  fs::remove_all(config);
}

// A frame of opaque noise, so that a picture written wrong or read back wrong cannot match it by chance.
std::vector<uint32_t> NoiseFrame() {
  std::vector<uint32_t> frame(640 * 480);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return frame;
}

TEST(Screenshot, WritesTheFrameAsANewFileEachTime) {
  const std::string base = TempFolder();
  const std::string folder = base + "/made/Pictures";
  const std::vector<uint32_t> frame = NoiseFrame();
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

// A disk that fills while the picture is written says so (here the file size limit stands for it): the
// line gives the write's own reason, not one left over from finding a free name, and no part of a file
// stays behind.
TEST(Screenshot, AWriteThatFailsSaysItsOwnReason) {
  const std::string folder = TempFolder();
  const std::vector<uint32_t> frame = NoiseFrame();
  std::string error;
  const int64_t when = 1767225600;
  const std::string first = SaveScreenshot(folder, frame.data(), 640, 480, when, error);
  ASSERT_NE(first, "") << error;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string second = SaveScreenshot(folder, frame.data(), 640, 480, when, error);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(second, "");
  EXPECT_NE(error.find(": File too large"), std::string::npos) << error;
  EXPECT_EQ(error.find("File exists"), std::string::npos) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  fs::remove_all(folder);
}

// Lines the saver says, kept for the test; the saver says them from its own thread too.
struct Said {
  std::mutex mutex;
  std::vector<std::string> lines;
  FrameSaver::Say Sink() {
    return [this](const std::string& line, bool fault) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back((fault ? "! " : "") + line);
    };
  }
};

// A save that waits until the test lets it go on: presses then come while frames are being written.
struct HeldSave {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  int saved = 0;
  FrameSaver::Save Save() {
    return [this](const FrameSaver::Frame& frame, std::string&) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [this] { return released; });
      ++saved;
      return "/p/" + std::to_string(frame.number) + ".png";
    };
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  }
};

FrameSaver::Frame SmallFrame(int64_t number) { return {number, 0, 2, 1, {0xFF000000u, 0xFFFFFFFFu}}; }

// F12 hands the frame over and the game goes on while it is written: presses beyond what waits are
// dropped, with one line for a run of them, and whatever was taken is written before the saver ends.
TEST(FrameSaver, TakesFourFramesAtMostAndDropsTheRestWithOneLine) {
  HeldSave save;
  Said said;
  {
    FrameSaver saver(save.Save(), said.Sink());
    for (int64_t n = 0; n < FrameSaver::kMostPending; ++n) EXPECT_TRUE(saver.Take(SmallFrame(n))) << n;
    for (int64_t n = FrameSaver::kMostPending; n < 1000; ++n) EXPECT_FALSE(saver.Take(SmallFrame(n))) << n;
    save.Release();
  }
  EXPECT_EQ(save.saved, FrameSaver::kMostPending);
  const std::vector<std::string> expected = {
      "! frame 4 not saved: 4 frames before it are still being written", "frame 0 saved as /p/0.png",
      "frame 1 saved as /p/1.png", "frame 2 saved as /p/2.png", "frame 3 saved as /p/3.png"};
  EXPECT_EQ(said.lines, expected);
}

// The lines name the file as a terminal can show it: the escape bytes of a folder's name are written
// out, whether the frame was saved or not.
TEST(FrameSaver, NamesTheFileWithItsBytesWrittenOut) {
  const std::string base = TempFolder();
  std::ofstream(base + "/file") << "not a folder";
  for (const std::string& folder : {base + "/\x1b]2;x\x07", base + "/file/\x1b]2;x\x07"}) {
    Said said;
    {
      FrameSaver saver(
          [&folder](const FrameSaver::Frame& frame, std::string& error) {
            return SaveScreenshot(folder, frame.argb.data(), frame.width, frame.height, frame.when, error);
          },
          said.Sink());
      EXPECT_TRUE(saver.Take(SmallFrame(7)));
    }
    ASSERT_EQ(said.lines.size(), 1u);
    const std::string& line = said.lines[0];
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x07'), std::string::npos) << line;
    EXPECT_NE(line.find("/\\x1b]2;x\\x07"), std::string::npos) << line;
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace kit
