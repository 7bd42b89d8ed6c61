// A moment of a recording, as `yokero --start`, `yokero-sim --start` and the page's `&t=` name it: seconds
// of its frames at 60 a second ("62.5" is frame 3750; a part of a frame is dropped) or frames with an f
// ("3750f"), counted from 0 as the trace counts them. And a script's length, which a moment must lie
// before.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/clock/script_line.h"

namespace replay {

// The frame `value` names, or nullopt when it names none.
std::optional<int64_t> ReadMoment(std::string_view value);

// The frames a script's lines read: its length.
int64_t ScriptFrames(const kit::Script& script);

}  // namespace replay
