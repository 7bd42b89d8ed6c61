/*
 * Keeps the player's key choices and answers from them which code a key plays and which keys an
 * action has. Bind fills bound_ in order, refusing reserved keys and ones already there, so a
 * scancode occurs at most once. CodeOf goes from key to code; KeysOf goes the other way, asking
 * CodeOf whether an action's default key is still its own, and the lists for the player build on
 * KeysOf. Their answers cover only the bindings made so far.
 */
#include "kit/input/key_bindings.h"

#include <SDL_keyboard.h>

#include <algorithm>

#include "kit/input/actions.h"
#include "kit/input/key_table.h"

namespace kit {
namespace {

// The window's own keys that act alone (a key the window reads only with Alt is free alone, and so is
// one that yields to the player's keys), and Escape, which always quits: no action may take them.
bool IsReserved(SDL_Scancode scancode) {
  for (const WindowKey& k : kWindowKeys) {
    if (!k.withAlt && !GivesWayToBoundKeys(k.command) && k.key.scancode == scancode) return true;
  }
  return scancode == SDL_SCANCODE_ESCAPE;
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

std::string NameOf(int scancode) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)); }

}  // namespace

// With "W, Up" the first pass takes "W" and drops two characters; the second trims " Up" to "Up",
// finds no comma and ends. An empty `keys` still makes one pass and reports an empty key name, as
// does a trailing comma, though the keys before it stay bound.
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
    const auto bound = std::find_if(bound_.begin(), bound_.end(),
                                    [scancode](const Bound& b) { return b.scancode == scancode; });
    std::string wrong;
    // The order of the tests matters: Escape for quit must be let through before IsReserved, which
    // refuses Escape for every action. A key without a DirectInput code counts as unknown even if
    // SDL knows its name.
    if (name.empty()) {
      wrong = "an empty key name (keys are separated by commas)";
    } else if (scancode == SDL_SCANCODE_UNKNOWN || DirectInputCode(scancode) == 0) {
      wrong = "unknown key \"" + name + "\"";
    } else if (scancode == SDL_SCANCODE_ESCAPE && found->code == kKeyEscape) {
      // Quit has Escape, whatever else it is given.
    } else if (IsReserved(scancode)) {
      wrong = NameOf(scancode) + " keeps its own meaning and cannot be bound";
    } else if (bound != bound_.end()) {
      // Also reached when a list repeats a key for the same action.
      wrong = NameOf(scancode) + " is bound already, to " + std::string(ActionName(bound->code));
    } else {
      bound_.push_back({scancode, found->code});
    }
    if (problem.empty()) problem = wrong;
    if (comma == std::string_view::npos) break;
    keys.remove_prefix(comma + 1);
  }
  return problem;
}

std::vector<int> KeyBindings::KeysOf(int code) const {
  std::vector<int> keys;
  if (code == kKeyEscape) keys.push_back(SDL_SCANCODE_ESCAPE);
  for (const Bound& b : bound_) {
    if (b.code == code) keys.push_back(b.scancode);
  }
  // An action the player did not name keeps its own key, unless the player gave that key to another.
  if (keys.empty()) {
    for (const Action& a : kActions) {
      // With down = S as the only binding, super has no entry in bound_ and CodeOf gives down's
      // code for S, so super comes back with no keys.
      if (a.code == code && CodeOf(a.key.scancode) == code) keys.push_back(a.key.scancode);
    }
  }
  return keys;
}

bool KeyBindings::Binds(int sdlScancode) const {
  return std::any_of(bound_.begin(), bound_.end(),
                     [sdlScancode](const Bound& b) { return b.scancode == sdlScancode; });
}

// The order decides who wins: Escape, then the player's keys, then the defaults. With up = W, W
// plays kKeyUp, the Up key gives 0 because up has an entry in bound_, and A falls through to its
// own code.
int KeyBindings::CodeOf(int sdlScancode) const {
  if (sdlScancode == SDL_SCANCODE_ESCAPE) return kKeyEscape;
  for (const Bound& b : bound_) {
    if (b.scancode == sdlScancode) return b.code;
  }
  for (const Action& a : kActions) {
    if (a.key.scancode != sdlScancode) continue;
    const bool named =
        std::any_of(bound_.begin(), bound_.end(), [&a](const Bound& b) { return b.code == a.code; });
    return named ? 0 : a.code;
  }
  return DirectInputCode(sdlScancode);
}

// The map sorts by name, so a caller wanting the table's order looks names up while walking
// kActions.
std::map<std::string, std::string> KeyBindings::KeysInUse() const {
  std::map<std::string, std::string> inUse;
  for (const Action& a : kActions) {
    std::string names;
    for (int scancode : KeysOf(a.code)) names += (names.empty() ? "" : ", ") + NameOf(scancode);
    inUse[std::string(a.name)] = names;
  }
  return inUse;
}

// Quit never appears here, since KeysOf gives it Escape at least.
std::vector<std::string> KeyBindings::Unkeyed() const {
  std::vector<std::string> phrases;
  for (const Action& a : kActions) {
    if (KeysOf(a.code).empty())
      phrases.push_back(std::string(a.name) + " has no key now: give it one in [keys]");
  }
  return phrases;
}

// The test must match IsReserved's, or this list would differ from what Bind refuses. Escape comes
// last, so each name before it can carry its comma.
std::string KeyBindings::Reserved() {
  std::string names;
  for (const WindowKey& k : kWindowKeys) {
    if (!k.withAlt && !GivesWayToBoundKeys(k.command)) names += NameOf(k.key.scancode) + ", ";
  }
  return names + NameOf(SDL_SCANCODE_ESCAPE);
}

}  // namespace kit
