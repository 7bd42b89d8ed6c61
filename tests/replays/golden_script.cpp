/*
 * Loads a golden script whole into memory and parses it with the replay reader, turning a refusal
 * into an exception that starts with the script's name.
 */
#include "tests/replays/golden_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/test_paths.h"

namespace golden {

replay::ScriptInput ReadGolden(const std::string& name) {
  std::ifstream in(test_paths::ReplaysDir() + "/" + name + ".script");
  std::stringstream text;
  text << in.rdbuf();
  replay::ScriptInput input;
  std::string error;
  if (!replay::ReadScript(text.str(), &input, &error)) throw std::runtime_error(name + ": " + error);
  return input;
}

}  // namespace golden
