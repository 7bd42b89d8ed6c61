/*
 * Tries mkdir on each longer prefix of the path, cut at its slashes, until one fails.
 */
#include "kit/settings/make_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kit {

bool MakeFolders(const std::string& folder, mode_t mode, std::string& error) {
  // The search from 1 passes over a leading slash: "/a/b" gives /a, then /a/b.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
      error = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace kit
