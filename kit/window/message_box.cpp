#include "kit/window/message_box.h"

#include <SDL.h>

namespace kit {

void ShowMessageBox(const std::string& line) {
  // SDL shows a message box before SDL_Init and after SDL_Quit alike: the game may not have got that far.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Yokero", line.c_str(), nullptr);
}

}  // namespace kit
