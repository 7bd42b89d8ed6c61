#include "kit/window/x11_window.h"

#include <SDL_syswm.h>
#include <unistd.h>

namespace kit {
namespace {

std::function<void()>& LastWords() {
  static std::function<void()> lastWords;
  return lastWords;
}

// Xlib calls this on the game's own thread, inside the call that found the connection gone: what the
// program still has to write can be written here.
int DisplayGone(Display*) {
  static const char kLine[] = "yokero: the display went away\n";
  const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)written;
  if (LastWords()) LastWords()();
  _exit(1);
}

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool OnX11WithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return false;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop conventions names its own window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &items, &after, &data);
  const bool managed = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return !managed;
}

void EndAtOnceWhenTheDisplayGoes(std::function<void()> lastWords) {
  LastWords() = std::move(lastWords);
  XSetIOErrorHandler(&DisplayGone);
}

void MoveX11Window(SDL_Window* window, const SDL_Rect& bounds) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y,
                    static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
  XFlush(info.info.x11.display);
}

}  // namespace kit
