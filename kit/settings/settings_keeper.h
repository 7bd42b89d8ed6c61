// The window's settings as the player leaves them: read once at start-up, written whenever the window's
// size or its fullscreen state changes (kit/settings/settings.h has the file). What this run's command line
// asks for is not among them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/settings/settings.h"

namespace kit {

class SettingsKeeper {
 public:
  // Keeps the file as it was read; without a path, nothing is kept. A missing file: the defaults. Anything
  // wrong in it: the defaults for what could not be read; the next change writes a good file.
  explicit SettingsKeeper(SettingsAsRead read = {})
      : path_(std::move(read.path)),
        settings_(std::move(read.settings)),
        problems_(std::move(read.problems)) {}

  // Says, as the window opens, what of the file could not be read: one line for each bad line (past ten,
  // for the first ten, and one that counts the rest), and one for lines past its first 4 KiB; then one
  // line for each action that the [keys] section left without a key.
  void SayProblems() const;
  const PlayerSettings& Settings() const { return settings_; }

  void KeepSize(int width, int height);
  void KeepFullscreen(bool fullscreen);

 private:
  void Save();

  std::string path_;
  PlayerSettings settings_;
  std::vector<std::string> problems_;
};

}  // namespace kit
