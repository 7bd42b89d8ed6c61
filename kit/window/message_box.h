// A message box for a game started from the desktop's menu, where no one reads stderr.
#pragma once

#include <string>

namespace kit {

// Shows `line` in a modal message box titled "Yokero" and returns when the player has closed it. Without
// a display to show it on, nothing happens: the line went to stderr already.
void ShowMessageBox(const std::string& line);

}  // namespace kit
