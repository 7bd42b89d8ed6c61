#include "programs/cli/script_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/assets/asset_file.h"

namespace cli {

bool LoadScript(const std::string& path, replay::ScriptInput& input, replay::FileIdentity& identity,
                std::string& error) {
  std::string why;
  std::optional<std::vector<uint8_t>> text;
  if (std::optional<kit::AssetFile> file = kit::OpenInputFile(path, replay::kMaxScriptBytes, &why)) {
    struct stat st {};
    if (fstat(file->fd(), &st) == 0) identity = {st.st_dev, st.st_ino};
    text = kit::ReadWhole(*file, &why);
  }
  if (!text) {
    error = "cannot read the script " + path + ": " + why;
    return false;
  }
  const std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
  if (!replay::ReadScript(view, &input, &error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace cli
