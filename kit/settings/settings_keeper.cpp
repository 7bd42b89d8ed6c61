/*
 * Reports each problem found in the settings read at start-up, and passes every change of size or
 * fullscreen state through one save of all the settings held.
 */
#include "kit/settings/settings_keeper.h"

#include <string>
#include <vector>

#include "kit/warn.h"

namespace kit {

void SettingsKeeper::SayProblems() const {
  for (size_t i = 0; i < problems_.size(); ++i) {
    WarnOnce("settings" + std::to_string(i),
             "settings " + path_ + ": " + problems_[i] + "; the defaults stand for what could not be read");
  }
  // The file was read, but the keys it gives leave an action that the player cannot play.
  const std::vector<std::string> unkeyed = settings_.keys.Unkeyed();
  for (size_t i = 0; i < unkeyed.size(); ++i)
    WarnOnce("settings-keys" + std::to_string(i), "settings " + path_ + ": " + unkeyed[i]);
}

void SettingsKeeper::KeepSize(int width, int height) {
  settings_.width = width;
  settings_.height = height;
  Save();
}

void SettingsKeeper::KeepFullscreen(bool fullscreen) {
  settings_.fullscreen = fullscreen;
  Save();
}

void SettingsKeeper::Save() {
  std::string error;
  // An empty path skips the write without a warning. After a failed write the new values stay in
  // settings_, so the next change tries to save them too.
  if (!path_.empty() && !SaveSettings(path_, settings_, error)) {
    WarnOnce("settings-save", "the window's settings are not kept: " + error);
  }
}

}  // namespace kit
