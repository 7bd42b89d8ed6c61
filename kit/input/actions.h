// The game's actions and the window's own keys, written once. Whatever turns a press into the game's keys
// reads them here: the keyboard (each action's key is the one the game reads by that code), the pads
// (kit/input/gamepads.h), the keys the player binds in [keys] (kit/input/key_bindings.h), the page's touch
// controls (kit/web/touch_controls.h) and the page's own list of the keys it takes from the browser
// (programs/page's actions.js, written from these tables by kit/web/page_actions.h as the page is built).
//
// An action is a key of the game's (kit/kit.h keeps the game's names for them): a new one needs its row
// here and its name in kit.h, and each of its ways in (key, pad, touch) follows from the row. The window's
// own keys are handled by one layer each, their owner; none of them is an action, and those that act
// without Alt cannot be bound in [keys], unless their command gives way to the player's keys.
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/kit.h"

namespace kit {

// A key as SDL knows it on the desktop, and as the browser names it on the page (KeyboardEvent.code).
struct KeyName {
  SDL_Scancode scancode;
  std::string_view page;
};

// Which way a pad's left stick leans, past kStickDeadZone, to give an action.
enum class Lean { kNone, kUp, kDown, kLeft, kRight };

// How the page's touch controls give an action: an arm of the D-pad (its name places it), a button, or
// not at all.
enum class Touch { kNone, kDpad, kButton };

constexpr SDL_GameControllerButton kNoButton = SDL_CONTROLLER_BUTTON_INVALID;

struct Action {
  std::string_view name;  // as [keys] names it
  int code;               // the game's key it plays in the Key snapshot
  KeyName key;            // the keyboard's key for it, which the game reads by that code
  std::array<SDL_GameControllerButton, 2> buttons;  // a pad's buttons for it; kNoButton fills the rest
  Lean stick;
  Touch touch;
  // The touch control's face; the D-pad's arms are black triangles that point their way.
  std::string_view label;
};

// clang-format off
inline constexpr Action kActions[] = {
    // name   the game's key  keyboard                              pad buttons                                            stick        touch
    {"up",    kKeyUp,     {SDL_SCANCODE_UP, "ArrowUp"},       {SDL_CONTROLLER_BUTTON_DPAD_UP, kNoButton},               Lean::kUp,    Touch::kDpad,   "\u25B2"},
    {"down",  kKeyDown,   {SDL_SCANCODE_DOWN, "ArrowDown"},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kNoButton},             Lean::kDown,  Touch::kDpad,   "\u25BC"},
    {"left",  kKeyLeft,   {SDL_SCANCODE_LEFT, "ArrowLeft"},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kNoButton},             Lean::kLeft,  Touch::kDpad,   "\u25C0"},
    {"right", kKeyRight,  {SDL_SCANCODE_RIGHT, "ArrowRight"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kNoButton},            Lean::kRight, Touch::kDpad,   "\u25B6"},
    {"jump",  kKeySpace,  {SDL_SCANCODE_SPACE, "Space"},      {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START},   Lean::kNone,  Touch::kButton, "Jump"},
    {"super", kKeyS,      {SDL_SCANCODE_S, "KeyS"},           {SDL_CONTROLLER_BUTTON_Y, kNoButton},                     Lean::kNone,  Touch::kButton, "S"},
    {"beam",  kKeyK,      {SDL_SCANCODE_K, "KeyK"},           {SDL_CONTROLLER_BUTTON_X, kNoButton},                     Lean::kNone,  Touch::kButton, "K"},
    {"title", kKeyR,      {SDL_SCANCODE_R, "KeyR"},           {SDL_CONTROLLER_BUTTON_B, kNoButton},                     Lean::kNone,  Touch::kButton, "R"},
    // Quit, which also ends a watched game, has no touch control: on the page, the player leaves the page.
    {"quit",  kKeyEscape, {SDL_SCANCODE_ESCAPE, "Escape"},    {SDL_CONTROLLER_BUTTON_BACK, kNoButton},                  Lean::kNone,  Touch::kNone,   ""},
};
// clang-format on

// The layer that handles a window key. Each key belongs to one.
enum class KeyOwner {
  kEventPump,      // kit/sdl/event_pump: on the desktop and on the page
  kSdlBackend,     // kit/sdl/sdl_backend: on the desktop and on the page
  kDesktopWindow,  // kit/window/window_backend: on the desktop alone (the browser keeps these keys)
};

constexpr bool OnThePage(KeyOwner owner) { return owner != KeyOwner::kDesktopWindow; }

enum class WindowCommand {
  kPause,
  kMute,
  kFullscreen,
  kPicture,
  kClose,
  kHelp,
  kRewind,
  // While a recording is watched: seek 5 s back or on, to its start or its last frame, one frame on
  // while paused, slower or faster.
  kSeekBack,
  kSeekOn,
  kSeekStart,
  kSeekEnd,
  kFrameStep,
  kSlower,
  kFaster,
};

struct WindowKey {
  WindowCommand command;
  std::string_view name;  // what it does
  KeyOwner owner;
  KeyName key;
  bool withAlt;  // only while Alt is held; alone, the key is the player's to bind
};

// The window's own keys. They still reach the Key snapshot as their own keys, where no screen reads them.
// clang-format off
inline constexpr WindowKey kWindowKeys[] = {
    // command                  name          owner                      key                                   with Alt
    {WindowCommand::kPause,      "pause",      KeyOwner::kEventPump,      {SDL_SCANCODE_P, "KeyP"},              false},
    {WindowCommand::kMute,       "mute",       KeyOwner::kSdlBackend,     {SDL_SCANCODE_M, "KeyM"},              false},
    {WindowCommand::kFullscreen, "fullscreen", KeyOwner::kDesktopWindow,  {SDL_SCANCODE_F11, "F11"},             false},
    {WindowCommand::kFullscreen, "fullscreen", KeyOwner::kDesktopWindow,  {SDL_SCANCODE_RETURN, "Enter"},        true},
    {WindowCommand::kFullscreen, "fullscreen", KeyOwner::kDesktopWindow,  {SDL_SCANCODE_KP_ENTER, "NumpadEnter"}, true},
    {WindowCommand::kPicture,    "picture",    KeyOwner::kDesktopWindow,  {SDL_SCANCODE_F12, "F12"},             false},
    {WindowCommand::kClose,      "close",      KeyOwner::kDesktopWindow,  {SDL_SCANCODE_F4, "F4"},               true},
    {WindowCommand::kHelp,       "help",       KeyOwner::kDesktopWindow,  {SDL_SCANCODE_F1, "F1"},               false},
    {WindowCommand::kRewind,     "rewind",     KeyOwner::kSdlBackend,     {SDL_SCANCODE_BACKSPACE, "Backspace"}, false},
    // The watching's keys, one line of the help for each name.
    {WindowCommand::kSeekBack,   "seek",       KeyOwner::kSdlBackend,     {SDL_SCANCODE_J, "KeyJ"},              false},
    {WindowCommand::kSeekOn,     "seek",       KeyOwner::kSdlBackend,     {SDL_SCANCODE_L, "KeyL"},              false},
    {WindowCommand::kSeekStart,  "ends",       KeyOwner::kSdlBackend,     {SDL_SCANCODE_HOME, "Home"},           false},
    {WindowCommand::kSeekEnd,    "ends",       KeyOwner::kSdlBackend,     {SDL_SCANCODE_END, "End"},             false},
    {WindowCommand::kFrameStep,  "step",       KeyOwner::kSdlBackend,     {SDL_SCANCODE_PERIOD, "Period"},       false},
    {WindowCommand::kSlower,     "speed",      KeyOwner::kSdlBackend,     {SDL_SCANCODE_MINUS, "Minus"},         false},
    {WindowCommand::kFaster,     "speed",      KeyOwner::kSdlBackend,     {SDL_SCANCODE_EQUALS, "Equal"},        false},
    {WindowCommand::kSlower,     "speed",      KeyOwner::kSdlBackend,     {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"}, false},
    {WindowCommand::kFaster,     "speed",      KeyOwner::kSdlBackend,     {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},   false},
};
// clang-format on

// The layer that handles `command`'s keys.
constexpr KeyOwner OwnerOf(WindowCommand command) {
  for (const WindowKey& k : kWindowKeys) {
    if (k.command == command) return k.owner;
  }
  return KeyOwner::kDesktopWindow;
}

// The window's commands whose keys give way to the player's: a key given to an action in [keys] plays
// that action, and the command is not acted on by it (the lists show the command without that key).
// The rewind and the watching's keys act only in play or only while a recording is watched, so a player
// may want them for the game.
constexpr bool GivesWayToBoundKeys(WindowCommand command) {
  switch (command) {
    case WindowCommand::kRewind:
    case WindowCommand::kSeekBack:
    case WindowCommand::kSeekOn:
    case WindowCommand::kSeekStart:
    case WindowCommand::kSeekEnd:
    case WindowCommand::kFrameStep:
    case WindowCommand::kSlower:
    case WindowCommand::kFaster:
      return true;
    default:
      return false;
  }
}

// Whether a key pressed with `modifiers` held is one of `command`'s keys.
constexpr bool IsWindowKey(WindowCommand command, SDL_Scancode scancode, uint16_t modifiers) {
  for (const WindowKey& k : kWindowKeys) {
    if (k.command == command && k.key.scancode == scancode && (!k.withAlt || (modifiers & KMOD_ALT) != 0)) {
      return true;
    }
  }
  return false;
}

}  // namespace kit
