/*
 * Loads a script by reading the whole file into memory before the parser sees it, and opens a
 * trace stream on a large buffer of its own. Failures come back as false with the path in the
 * message.
 */
#include "cli/script_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cli {
namespace {

constexpr size_t kTraceBuffer = size_t{1} << 20;

bool ReadFile(const std::string& path, std::string& text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  // A zero from fread means either the end or a read error; ferror tells them apart, and must be
  // asked before fclose ends the stream.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

bool LoadScript(const std::string& path, replay::ScriptInput& input, std::string& error) {
  std::string text;
  if (!ReadFile(path, text)) {
    error = "cannot read the script " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!replay::ReadScript(text, &input, &error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool OpenTrace(const std::string& path, std::ofstream& file, std::string& error) {
  // The buffer lives as long as the program: the stream may write through it until the very end.
  static std::vector<char> buffer(kTraceBuffer);
  // Must come before open, since libstdc++ ignores a buffer set on an open file. Every call shares
  // this one buffer, so only one trace may be open at a time.
  file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  file.open(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write the trace " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace cli
