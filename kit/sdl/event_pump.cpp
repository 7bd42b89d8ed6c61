/*
 * Turns SDL's events into the state a backend asks about: closed, active or paused, and which keys
 * are held. Poll drains the queue through Handle, which sorts each event to the window, the
 * keyboard or the pads. Keys and pads both feed one latch, which the quit check also reads, so a
 * quit from either source ends a pause.
 */
#include "kit/sdl/event_pump.h"

#include "kit/input/actions.h"
#include "kit/input/key_table.h"
#include "kit/kit.h"

namespace kit {

static_assert(OwnerOf(WindowCommand::kPause) == KeyOwner::kEventPump, "the pump handles the pause's keys");

void EventPump::Open() {
  closed_ = false;
  shown_ = focused_ = true;
  paused_ = false;
  keys_.Reset();
  heldBound_.clear();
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
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    default:
      pads_.Handle(event, keys_);
      break;
  }
  // Checked after every event, whatever its kind, so a pause cannot outlast a waiting quit, nor
  // begin while one waits.
  if (paused_ && QuitWaiting()) paused_ = false;
}

bool EventPump::QuitWaiting() const { return keys_.Reads(kKeyEscape); }

void EventPump::HandleKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const int scancode = key.keysym.scancode;
  // Only the first press counts, or holding the key would flip the pause with each repeat.
  if (down && key.repeat == 0 && IsWindowKey(WindowCommand::kPause, key.keysym.scancode, key.keysym.mod)) {
    paused_ = !paused_;
  }
  // A key that plays another code than its own (a bound key, or an action's key that lost its action,
  // which plays nothing) is held apart from the keyboard's own keys.
  if (const int code = bindings_.CodeOf(scancode); code != DirectInputCode(scancode)) {
    if (down && code != 0) {
      heldBound_[scancode] = code;
    } else {
      heldBound_.erase(scancode);
    }
    // The set is rebuilt from all the bound keys still down, as two may play the same code: with
    // two keys on code 57, letting one go erases its entry only, and 57 stays held.
    KeyLatch::Codes held;
    for (const auto& entry : heldBound_) held.set(static_cast<size_t>(entry.second));
    keys_.SetHeld(KeySource::kBoundKeys, held);
    return;
  }
  if (down) {
    keys_.KeyDown(DirectInputCode(scancode), key.repeat != 0);
  } else {
    keys_.KeyUp(DirectInputCode(scancode));
  }
}

// Shown and focused are kept apart: a window restored without the focus stays inactive until the
// focus comes too.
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
