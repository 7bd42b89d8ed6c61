// Makes a folder and the folders above it that are missing, as `mkdir -p` does.
#pragma once

#include <sys/types.h>

#include <string>

namespace kit {

// False, with `error` naming the folder that could not be made and why, when one cannot be made.
bool MakeFolders(const std::string& folder, mode_t mode, std::string& error);

}  // namespace kit
