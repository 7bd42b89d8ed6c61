// Where a test finds the source tree, the build tree and the programs built there. CTest gives the two
// trees at run time (YOKERO_SOURCE_DIR, YOKERO_BUILD_DIR; see tests/CMakeLists.txt) instead of their
// paths being compiled in, so that two clones of the project in different folders share one compiler
// cache.
#pragma once

#include <string>

namespace test_paths {

// The checkout and the build folder. Unset (the test binary run by hand, or listing its tests), each
// names a folder that does not exist and says so, so that a test using it fails with that name.
std::string SourceDir();
std::string BuildDir();

std::string AssetsDir();      // the committed assets folder
std::string ReplaysDir();     // tests/replays: the golden scripts and their expected facts
std::string FuzzCorpusDir();  // fuzz/corpus
std::string GameProgram();    // yokero
std::string SimProgram();     // yokero-sim
std::string AssetsTool();     // yokero-assets
// A folder of the build tree where a suite leaves what it wrote, for a look after a failure:
// `OutputDir("cli")` is <build>/tests/cli.
std::string OutputDir(const std::string& suite);

}  // namespace test_paths
