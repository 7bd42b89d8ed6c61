/*
 * Builds every path from the source or the build folder, which FromEnvironment looks up anew at
 * each call. Nothing here checks that a path exists or creates a folder.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>

namespace test_paths {
namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value counts as unset; otherwise AssetsDir would become /assets at the root of the
  // file system.
  if (value != nullptr && *value != '\0') return value;
  return std::string("/nonexistent/") + name + "-unset-run-the-tests-through-ctest";
}

}  // namespace

std::string SourceDir() { return FromEnvironment("YOKERO_SOURCE_DIR"); }
std::string BuildDir() { return FromEnvironment("YOKERO_BUILD_DIR"); }

std::string AssetsDir() { return SourceDir() + "/assets"; }
std::string ReplaysDir() { return SourceDir() + "/tests/replays"; }
std::string FuzzCorpusDir() { return SourceDir() + "/fuzz/corpus"; }
std::string GameProgram() { return BuildDir() + "/bin/yokero"; }
std::string SimProgram() { return BuildDir() + "/bin/yokero-sim"; }
std::string AssetsTool() { return BuildDir() + "/bin/yokero-assets"; }
std::string OutputDir(const std::string& suite) { return BuildDir() + "/tests/" + suite; }

}  // namespace test_paths
