// What the rewind control sees and asks for, kept here for the backend that acts on it at its pump.
#include "kit/rewind.h"

#include <string>
#include <utility>

namespace kit {
namespace {

struct RewindState {
  bool rewindable = false;
  bool requested = false;
  std::string whyOff;  // empty: rewind is on
  RewindCut cut;
};

RewindState& State() {
  static RewindState state;
  return state;
}

}  // namespace

RewindView CurrentRewind() {
  const RewindState& s = State();
  RewindView view;
  view.off = !s.whyOff.empty();
  view.available = s.rewindable && !view.off;
  view.whyOff = view.off ? s.whyOff.c_str() : nullptr;
  return view;
}

void RequestRewind() { State().requested = true; }

void OnRewindCut(RewindCut cut) { State().cut = std::move(cut); }

void TurnRewindOff(const char* why) { State().whyOff = why && *why ? why : "it cannot be had here"; }

void NoteRewindable(bool rewindable) { State().rewindable = rewindable; }

bool TakeRewindRequest() { return std::exchange(State().requested, false); }

void CutForRewind(int64_t from, int64_t to) {
  if (State().cut) State().cut(from, to);
}

void ResetRewind() {
  State().rewindable = false;
  State().requested = false;
}

}  // namespace kit
