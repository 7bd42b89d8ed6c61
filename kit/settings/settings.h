// How the player left the window, and what the player chose, kept between runs in a small file of
// key=value lines:
//
//   width=1280           the window as it was left: the game writes these three
//   height=960
//   fullscreen=0
//   lang=en              what the player writes: the game only reads these
//   outline=1
//   volume=80
//   [keys]
//   jump = Z
//
// The file is written whole into a new file beside it, which has no name until it is whole and then takes
// the old one's place, so a crash or a full disk never leaves half a file nor a stray one; every line but
// the window's own three is kept as it stands (kit/settings/settings_lines.h). It is read as every file the
// game reads is (kit/assets/asset_file.h): a pipe or a device in its place holds nothing up. The game
// itself reads none of this; only the window does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/assets/language.h"
#include "kit/input/key_bindings.h"

namespace kit {

struct PlayerSettings {
  int width = 0;  // the windowed client size in window points; 0 x 0: not known, the window picks one
  int height = 0;
  bool fullscreen = false;
  std::optional<Language> language;  // lang=ja|en; none: the locale decides
  bool outline = false;              // outline=0|1: the labels with a dark edge
  int volume = 100;                  // volume=0..100: the master volume, in percent
  KeyBindings keys;                  // the [keys] section
  bool operator==(const PlayerSettings&) const = default;
};

// $XDG_CONFIG_HOME/yokero/settings.ini, or ~/.config/yokero/settings.ini when it is unset or not an
// absolute path; empty when neither tells where a home is.
std::string SettingsPath();

// Reads `path` into `settings`. A missing file leaves the defaults and is no problem, and a byte-order
// mark before the first line is passed over. Otherwise, what could be read is taken, and each phrase in
// `problems` says what could not (an unreadable file, a line that is not key=value, an unknown key, a
// value out of range, a key in [keys] that cannot be bound, the lines past the first 4 KiB); it stays
// empty when all was well. An action that [keys] leaves without a key is no fault of any line:
// KeyBindings::Unkeyed names it.
void LoadSettings(const std::string& path, PlayerSettings& settings, std::vector<std::string>& problems);

// The settings file as read once at start-up, for the labels and for the window that keeps it: where it
// is (empty: nowhere), what it holds, and what of it could not be read (as LoadSettings says).
struct SettingsAsRead {
  std::string path;
  PlayerSettings settings;
  std::vector<std::string> problems;
};
// Reads the file at `path`; empty: nothing is read, the defaults stand.
SettingsAsRead ReadSettings(const std::string& path);

// Writes the window's lines of `settings` (its size and fullscreen state) to `path`, keeping every other
// line of the file as it is, and making the folder when missing. A link at `path` is followed: the file it
// leads to is written, in its own folder, and keeps its owner, its group and its permissions. Only a file
// the player could write in place is written: one the user made read-only, one the player may not write,
// and another user's file (even when the game runs as root) are left as they are, as is a file too long
// to be read whole or that the window's lines would make too long. False, with `error` set, when it is not
// written.
bool SaveSettings(const std::string& path, const PlayerSettings& settings, std::string& error);

}  // namespace kit
