#include "kit/window/message_box.h"

#include <SDL.h>

#include "kit/window/single_instance.h"

namespace kit {

void ShowMessageBox(const std::string& line) {
  // SDL shows the box from a child process, which shares every descriptor the game has open and may
  // outlive it: the game lets its lock go first, so that the box never keeps another copy from starting.
  ReleaseGameLock();
  // SDL shows a message box before SDL_Init and after SDL_Quit alike: the game may not have got that far.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Yokero", line.c_str(), nullptr);
}

}  // namespace kit
