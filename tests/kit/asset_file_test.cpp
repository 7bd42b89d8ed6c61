// Pictures and sounds are opened the same way: what is not a regular file is refused before a byte is
// read, with the true reason, and nothing waits (a pipe without a writer would hold a blocking open).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "kit/assets/picture.h"
#include "kit/sound/sound_decode.h"

namespace {

struct Loader {
  const char* name;
  bool (*load)(const std::string& path, std::string* why);
  const char* tooLarge;  // the reason for a file over the loader's limit
  int64_t limit;
};

const Loader kLoaders[] = {
    {"picture", [](const std::string& p, std::string* why) { return kit::DecodePngFile(p, why).has_value(); },
     "the file is larger than 64 MiB", int64_t{64} << 20},
    {"sound", [](const std::string& p, std::string* why) { return kit::LoadOggClip(p, why) != nullptr; },
     "the file is larger than 512 MiB", int64_t{512} << 20},
};

struct Kind {
  const char* name;
  void (*make)(const std::string& path, int64_t limit);
  const char* reason;  // null: the loader's own limit
};

const Kind kKinds[] = {
    {"missing", [](const std::string&, int64_t) {}, "cannot open the file: No such file or directory"},
    {"folder", [](const std::string& p, int64_t) { std::filesystem::create_directory(p); },
     "not a regular file"},
    {"pipe", [](const std::string& p, int64_t) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
     "not a regular file"},
    {"device", [](const std::string& p, int64_t) { std::filesystem::create_symlink("/dev/zero", p); },
     "not a regular file"},
    {"dangling link", [](const std::string& p, int64_t) { std::filesystem::create_symlink(p + ".gone", p); },
     "cannot open the file: No such file or directory"},
    {"link loop", [](const std::string& p, int64_t) { std::filesystem::create_symlink(p, p); },
     "cannot open the file: Too many levels of symbolic links"},
    {"empty", [](const std::string& p, int64_t) { fixtures::WriteBytes(p, ""); }, "the file is empty"},
    {"too large",
     [](const std::string& p, int64_t limit) {
       std::ofstream(p).close();
       std::filesystem::resize_file(p, static_cast<uintmax_t>(limit) + 1);  // sparse: nothing is written
     },
     nullptr},
};

TEST(KitAssetFile, WhatIsNotAPlayableFileGetsItsTrueReason) {
  const std::string dir = fixtures::TempDir();
  int n = 0;
  for (const Loader& loader : kLoaders) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(loader.name) + ", " + kind.name);
      const std::string path = dir + "/asset" + std::to_string(n++);
      kind.make(path, loader.limit);
      std::string why;
      EXPECT_FALSE(loader.load(path, &why));
      EXPECT_EQ(why, kind.reason ? kind.reason : loader.tooLarge);
    }
  }
}

}  // namespace
