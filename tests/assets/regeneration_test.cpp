// The committed pictures, sounds, contact sheet and icons are exactly what the generator makes: run it
// into a fresh folder and compare every file byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FilesUnder(const fs::path& root, const fs::path& folder) {
  std::set<std::string> files;
  if (fs::is_regular_file(root / folder)) return {folder.string()};
  if (!fs::exists(root / folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

TEST(Regeneration, MakesEveryCommittedFileByteForByte) {
  char pattern[] = "/tmp/yokero-assets-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path out = pattern;
  const std::string command = "'" + test_paths::AssetsTool() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const fs::path source = test_paths::SourceDir();
  std::set<std::string> made;
  // The music's spectrograms in docs/ are made too but left out: they are computed in floating point,
  // which need not give the same bytes on every machine.
  for (const char* folder : {"assets", "docs/assets.png", "packaging/icons"}) {
    const std::set<std::string> files = FilesUnder(out, folder);
    made.insert(files.begin(), files.end());
  }
  // 49 pictures and the English twin of one, 8 sounds, the contact sheet, 6 icons.
  EXPECT_EQ(made.size(), 65u);
  for (const std::string& file : made) {
    ASSERT_TRUE(fs::exists(source / file)) << file << " is made but not committed";
    EXPECT_TRUE(Contents(out / file) == Contents(source / file))
        << file
        << " differs from what the generator makes: regenerate with `cmake --build <build> --target assets`";
  }
  // Nothing stale beside them in the game's folders.
  for (const std::string& file : FilesUnder(source, "assets"))
    EXPECT_TRUE(made.count(file)) << file << " is committed but the generator no longer makes it";
  fs::remove_all(out);
}

}  // namespace
