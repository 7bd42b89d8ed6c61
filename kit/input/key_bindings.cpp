#include "kit/input/key_bindings.h"

#include <SDL_keyboard.h>

#include <algorithm>

#include "kit/input/actions.h"
#include "kit/input/key_table.h"

namespace kit {
namespace {

// The keys that keep their own meaning: the window's own keys that act alone (a key the window reads
// only with Alt is free alone), and each action's key.
bool KeepsItsMeaning(SDL_Scancode scancode) {
  for (const WindowKey& k : kWindowKeys) {
    if (!k.withAlt && k.key.scancode == scancode) return true;
  }
  for (const Action& a : kActions) {
    if (a.key.scancode == scancode) return true;
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view ActionName(int code) {
  for (const Action& a : kActions) {
    if (a.code == code) return a.name;
  }
  return "?";
}

// "up down left ...": the names [keys] knows.
std::string ActionNames() {
  std::string names;
  for (const Action& a : kActions) names += (names.empty() ? "" : " ") + std::string(a.name);
  return names;
}

}  // namespace

std::string KeyBindings::Bind(std::string_view action, std::string_view keys) {
  const auto found = std::find_if(std::begin(kActions), std::end(kActions),
                                  [action](const Action& a) { return a.name == action; });
  if (found == std::end(kActions)) {
    return "unknown action \"" + std::string(action) + "\" (actions: " + ActionNames() + ")";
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
    } else if (KeepsItsMeaning(scancode)) {
      wrong = SDL_GetScancodeName(scancode) + std::string(" keeps its own meaning and cannot be bound");
    } else if (const auto bound = codes_.find(scancode); bound != codes_.end()) {
      wrong = SDL_GetScancodeName(scancode) + std::string(" is bound already, to ") +
              std::string(ActionName(bound->second));
    } else {
      codes_[scancode] = found->code;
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
