// The one event pump of the SDL backends, the desktop window's and the page's: the close, whether the
// game is active, the keys and the pads. What only one backend handles (F11 and Alt+Enter on the
// desktop, a window's size, the first key that lets the page's sound start) goes to its hook, which sees
// every event before the pump does.
//
// Active means shown, focused and not paused. A window minimised, hidden or without the focus is
// inactive, and so is a page whose tab is behind another or whose browser window has lost the focus (SDL
// reports both as a window's events). P pauses and P again plays on: the game is held exactly as while
// inactive. The game starts active; while it is inactive the kit holds it. The pause's keys are the
// pump's in kit/input/actions.h. Quit (Escape, or any key or button of the quit action) ends the pause
// at once, so that the game reads it at its next frame and ends as it does everywhere else.
//
// Keys the player bound to the game's actions (kit/input/key_bindings.h) play their action's key in the
// Key snapshot, as one more source beside the keyboard and the pads; an action's own key that the player
// moved away plays nothing. P still reaches the snapshot as its own key, as F11 does; no screen of the
// game reads it.
#pragma once

#include <SDL_events.h>

#include <functional>
#include <map>

#include "kit/input/gamepads.h"
#include "kit/input/key_bindings.h"
#include "kit/input/key_latch.h"

namespace kit {

class EventPump {
 public:
  using Hook = std::function<void(const SDL_Event&)>;

  explicit EventPump(Hook hook = {}) : hook_(std::move(hook)) {}

  // A new window: open, active, no key held; pads plugged in now or later are taken.
  void Open();
  void Close();

  // Handles every event that waits.
  void Poll();
  void Handle(const SDL_Event& event);

  bool Closed() const { return closed_; }
  bool Active() const { return shown_ && focused_ && !paused_; }
  bool Paused() const { return paused_; }
  // Pauses or plays on as P does (the window's help key and the page's list of keys pause too).
  void SetPaused(bool paused) { paused_ = paused; }
  // Whether the next read of the Key snapshot holds quit: a press since the last read, or one held.
  bool QuitWaiting() const;
  // The keys bound to the game's actions, from now on.
  void Bind(KeyBindings bindings) { bindings_ = std::move(bindings); }
  // Whether the player gave the key to an action (a window key that gives way to it then does nothing).
  bool BindsKey(SDL_Scancode scancode) const { return bindings_.Binds(scancode); }
  // The close box by another way (Alt+F4, Escape while a script is watched).
  void MarkClosed() { closed_ = true; }
  // Fills the Key snapshot and starts a new "since the previous read" period.
  void ReadKeys(unsigned char keys[256]) { keys_.Read(keys); }
  // One more source of the Key snapshot besides the keyboard, the bound keys and the pads (the page's
  // touch controls): the codes it holds now.
  void SetHeld(KeySource source, const KeyLatch::Codes& held) { keys_.SetHeld(source, held); }

 private:
  void HandleWindow(const SDL_WindowEvent& window);
  void HandleKey(const SDL_KeyboardEvent& key);

  Hook hook_;
  KeyLatch keys_;
  Gamepads pads_;
  KeyBindings bindings_;
  std::map<int, int> heldBound_;  // bound keys held now: SDL scancode -> the game's key
  bool closed_ = false;
  bool shown_ = true;
  bool focused_ = true;
  bool paused_ = false;
};

}  // namespace kit
