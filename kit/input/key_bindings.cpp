#include "kit/input/key_bindings.h"

#include <SDL_keyboard.h>

#include <algorithm>

#include "kit/input/key_table.h"
#include "kit/kit.h"

namespace kit {
namespace {

constexpr KeyAction kActions[] = {
    {"up", kKeyUp},   {"down", kKeyDown}, {"left", kKeyLeft}, {"right", kKeyRight}, {"jump", kKeySpace},
    {"super", kKeyS}, {"beam", kKeyK},    {"title", kKeyR},   {"quit", kKeyEscape},
};

// The keys that keep their own meaning: the window's (pause, mute, fullscreen, picture) and the game's.
constexpr SDL_Scancode kTaken[] = {
    SDL_SCANCODE_P,     SDL_SCANCODE_M,    SDL_SCANCODE_F11,   SDL_SCANCODE_F12, SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_SPACE, SDL_SCANCODE_S,    SDL_SCANCODE_K,     SDL_SCANCODE_R,   SDL_SCANCODE_UP,
    SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view ActionName(int code) {
  for (const KeyAction& a : kActions) {
    if (a.directInput == code) return a.name;
  }
  return "?";
}

}  // namespace

std::span<const KeyAction> KeyActions() { return kActions; }

std::string KeyBindings::Bind(std::string_view action, std::string_view keys) {
  const auto found = std::find_if(std::begin(kActions), std::end(kActions),
                                  [action](const KeyAction& a) { return a.name == action; });
  if (found == std::end(kActions)) {
    return "unknown action \"" + std::string(action) +
           "\" (actions: up down left right jump super beam title quit)";
  }
  std::string problem;
  while (true) {
    const size_t comma = keys.find(',');
    const std::string name(Trim(keys.substr(0, comma)));
    const SDL_Scancode scancode = name.empty() ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromName(name.c_str());
    std::string wrong;
    if (name.empty()) {
      wrong = "an empty key name (keys are separated by commas)";
    } else if (scancode == SDL_SCANCODE_UNKNOWN || DirectInputCode(scancode) == 0) {
      wrong = "unknown key \"" + name + "\"";
    } else if (std::find(std::begin(kTaken), std::end(kTaken), scancode) != std::end(kTaken)) {
      wrong = SDL_GetScancodeName(scancode) + std::string(" keeps its own meaning and cannot be bound");
    } else if (const auto bound = codes_.find(scancode); bound != codes_.end()) {
      wrong = SDL_GetScancodeName(scancode) + std::string(" is bound already, to ") +
              std::string(ActionName(bound->second));
    } else {
      codes_[scancode] = found->directInput;
    }
    if (problem.empty()) problem = wrong;
    if (comma == std::string_view::npos) break;
    keys.remove_prefix(comma + 1);
  }
  return problem;
}

int KeyBindings::CodeOf(int sdlScancode) const {
  const auto it = codes_.find(sdlScancode);
  return it == codes_.end() ? 0 : it->second;
}

}  // namespace kit
