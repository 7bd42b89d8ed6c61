// Lets a tool see the kit calls the game makes, in order, with their arguments as passed (handles as
// returned by the loads). Traces and scenario tests use it; the game knows nothing of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kit {

// The kit operations a trace lists, by the names OpName gives them.
enum class KitOp {
  DrawPicture,
  DrawLabel,
  PlaySoundClip,
  StopSoundClip,
  PlaySoundFileOnce,
  Sleep,
  ClearFrame,
  KitEnd
};
const char* OpName(KitOp op);

using CallArgument = std::variant<int64_t, std::string>;
struct KitCall {
  KitOp op;
  std::vector<CallArgument> args;
};
using CallObserver = std::function<void(const KitCall&)>;

// Every later call of the ops above is passed to `observer` before it takes effect (none: stop).
// DrawPicture: x, y, handle. DrawLabel: x, y, text, colour. PlaySoundClip: handle, mode.
// StopSoundClip: handle. PlaySoundFileOnce: path, mode. Sleep: ms. ClearFrame, KitEnd: none.
void SetCallObserver(CallObserver observer);

}  // namespace kit
