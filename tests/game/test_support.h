// Small helpers for the game's tests: key snapshots, a Picture table whose handles name their slots, and
// a recorder of the kit calls the game makes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/shell/run_game.h"
#include "game/state/game_state.h"
#include "kit/call_log.h"
#include "kit/kit.h"

constexpr int32_t kHandleBase = 1000;  // slot n holds handle 1000 + n

inline KeySnapshot Keys(std::initializer_list<int> down) {
  KeySnapshot keys{};
  for (int code : down) keys[code] = 1;
  return keys;
}

inline PictureTable NumberedPictures() {
  PictureTable pictures{};
  for (int slot = 0; slot < kPictureCount; ++slot) pictures[slot] = kHandleBase + slot;
  return pictures;
}

struct DrawnPicture {
  int64_t x;
  int64_t y;
  int64_t slot;
  bool operator==(const DrawnPicture&) const = default;
};

// Records the kit calls made while it lives.
class CallRecorder {
 public:
  CallRecorder() {
    kit::SetCallObserver([this](const kit::KitCall& call) { calls.push_back(call); });
  }
  ~CallRecorder() { kit::SetCallObserver(nullptr); }
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  // The pictures drawn so far, by slot of a NumberedPictures table, and forgets them.
  std::vector<DrawnPicture> TakePictures() {
    std::vector<DrawnPicture> drawn;
    for (const kit::KitCall& call : calls) {
      if (call.op != kit::KitOp::DrawPicture) continue;
      drawn.push_back({std::get<int64_t>(call.args[0]), std::get<int64_t>(call.args[1]),
                       std::get<int64_t>(call.args[2]) - kHandleBase});
    }
    calls.clear();
    return drawn;
  }

  std::vector<kit::KitCall> calls;
};
