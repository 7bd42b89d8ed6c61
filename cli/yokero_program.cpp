// yokero: reads its command line before anything else, then runs the game in a real window that
// remembers how the player left it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/command_line.h"
#include "cli/programs.h"
#include "kit/kit.h"
#include "kit/settings.h"
#include "kit/window.h"
#include "shell/run_game.h"

namespace cli {

int RunYokero(int argc, const char* const* argv) {
  YokeroCommand command;
  std::string error;
  if (!ParseYokero(argc, argv, command, error)) {
    std::cerr << "yokero: " << error << "\n" << YokeroUsage() << "\n";
    return kBadCommandLine;
  }
  if (command.help) {
    std::cout << YokeroHelp();
    return 0;
  }
  if (command.version) {
    std::cout << YokeroVersion() << "\n";
    return 0;
  }
  // The game loads 画像/ and 音楽/ relative to its working directory.
  if (!command.assets.empty() && chdir(command.assets.c_str()) != 0) {
    std::cerr << "yokero: cannot enter the assets folder " << command.assets << ": " << std::strerror(errno)
              << "\n";
    return kBadCommandLine;
  }
  kit::WindowOptions window;
  window.fullscreen = command.fullscreen;
  window.scale = command.scale;
  window.settingsFile = kit::SettingsPath();
  kit::UseWindow(std::move(window));
  return KitRun(&RunGame);
}

}  // namespace cli
