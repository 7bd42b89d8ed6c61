#include "kit/sdl/event_pump.h"

#include "kit/input/key_table.h"

namespace kit {

void EventPump::Open() {
  closed_ = false;
  shown_ = focused_ = true;
  keys_.Reset();
  pads_.Open();
}

void EventPump::Close() {
  pads_.Close();
  closed_ = true;
}

void EventPump::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void EventPump::Handle(const SDL_Event& event) {
  if (hook_) hook_(event);
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_KEYDOWN:
      keys_.KeyDown(DirectInputCode(event.key.keysym.scancode), event.key.repeat != 0);
      break;
    case SDL_KEYUP:
      keys_.KeyUp(DirectInputCode(event.key.keysym.scancode));
      break;
    default:
      pads_.Handle(event, keys_);
      break;
  }
}

void EventPump::HandleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      shown_ = false;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      shown_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    default:
      break;
  }
}

}  // namespace kit
