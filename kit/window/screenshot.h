// F12: the frame the game last presented, as a PNG file in the user's pictures folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kit {

// The user's pictures folder: XDG_PICTURES_DIR as $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs) names it, else ~/Pictures. Empty when no home is known. `variable` reads the
// environment (std::getenv).
std::string PicturesFolder(const std::function<const char*(const char*)>& variable);

// Writes `argb` (width x height, 0xAARRGGBB) into `folder` as yokero-YYYY-MM-DD-HHMMSS.png by the local
// time `when` (yokero-...-2.png and on when that name is taken), making the folder when missing. The
// file's path, or empty with `error` set when it cannot be written.
std::string SaveScreenshot(const std::string& folder, const uint32_t* argb, int width, int height,
                           int64_t when, std::string& error);

}  // namespace kit
