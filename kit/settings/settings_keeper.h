// The window's settings as the player leaves them: read when the window opens, written whenever its size
// or its fullscreen state changes (kit/settings/settings.h has the file). What this run's command line
// asks for is not among them.
#pragma once

#include <string>

#include "kit/settings/settings.h"

namespace kit {

class SettingsKeeper {
 public:
  // Reads the file at `path`; empty: nothing is kept. Missing: the defaults, silently. Anything wrong in
  // it: one line, and the defaults for what could not be read; the next change writes a good file.
  void Load(const std::string& path);
  const PlayerSettings& Settings() const { return settings_; }

  void KeepSize(int width, int height);
  void KeepFullscreen(bool fullscreen);

 private:
  void Save();

  std::string path_;
  PlayerSettings settings_;
};

}  // namespace kit
