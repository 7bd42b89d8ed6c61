// How the player left the window, kept between runs in a small file of key=value lines:
//
//   width=1280
//   height=960
//   fullscreen=0
//
// The file is written whole into a new file beside it, which has no name until it is whole and then takes
// the old one's place, so a crash or a full disk never leaves half a file nor a stray one. It is read as
// every file the game reads is (kit/assets/asset_file.h): a pipe or a device in its place holds nothing
// up. The game itself reads none of this; only the window does.
#pragma once

#include <string>

namespace kit {

struct WindowSettings {
  int width = 0;  // the windowed client size in window points; 0 x 0: not known, the window picks one
  int height = 0;
  bool fullscreen = false;
  bool operator==(const WindowSettings&) const = default;
};

// $XDG_CONFIG_HOME/yokero/settings.ini, or ~/.config/yokero/settings.ini when it is unset or not an
// absolute path; empty when neither tells where a home is.
std::string SettingsPath();

// Reads `path` into `settings`. A missing file leaves the defaults and is no problem, and a byte-order
// mark before the first line is passed over. Otherwise, what could be read is taken, and `problem` says in
// one phrase what could not (an unreadable file, a line that is not key=value, an unknown key, a value out
// of range); it stays empty when all was well.
void LoadSettings(const std::string& path, WindowSettings& settings, std::string& problem);

// Writes `settings` to `path`, making its folder when missing. A link at `path` is followed: the file it
// leads to is written, in its own folder, and keeps its permissions. A file the user made read-only is
// left as it is. False, with `error` set, when it cannot be written or is read-only.
bool SaveSettings(const std::string& path, const WindowSettings& settings, std::string& error);

}  // namespace kit
