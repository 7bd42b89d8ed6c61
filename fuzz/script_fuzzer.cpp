// Feeds arbitrary text to the replay script reader: it must either give steps that run no longer than a
// script may (and so never near the headless clock's overflow), or refuse with "line N: ...", never crash,
// hang or leak.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "programs/replay/script_reader.h"

namespace {

// Virtual ticks the script itself spends: its frames and its millisecond spells.
bool FitsTheClock(const replay::ScriptInput& script) {
  const int64_t limit = replay::kMaxScriptTicks;
  int64_t ticks = 0;
  for (const kit::ScriptLine& step : script.steps) {
    int64_t add = 0;
    switch (step.kind) {
      case kit::ScriptLine::Kind::Keys:
        if (step.frames < 1 || step.frames > limit / kit::kTicksPerFrame) return false;
        add = step.frames * kit::kTicksPerFrame;
        for (size_t i = 0; i < step.keys.size(); ++i) {
          if (step.keys[i] < 0 || step.keys[i] > 255 || (i > 0 && step.keys[i] <= step.keys[i - 1]))
            return false;
        }
        break;
      case kit::ScriptLine::Kind::Close:
      case kit::ScriptLine::Kind::Inactive:
        // The headless clock works out ms * 44100 / 1000, so ms * 44100 itself must fit.
        if (step.milliseconds < -1 ||
            step.milliseconds > std::numeric_limits<int64_t>::max() / kit::kTicksPerSecond)
          return false;
        if (step.kind == kit::ScriptLine::Kind::Inactive && step.milliseconds < 0) return false;
        add = step.milliseconds < 0 ? 0 : step.milliseconds * kit::kTicksPerSecond / 1000;
        break;
    }
    if (add > limit - ticks) return false;
    ticks += add;
  }
  return script.epoch >= 0 && script.epoch <= (int64_t{1} << 53);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  replay::ScriptInput script;
  std::string error;
  if (replay::ReadScript(text, &script, &error)) {
    if (!error.empty() || !FitsTheClock(script)) std::abort();
  } else if (error.rfind("line ", 0) != 0) {
    std::abort();  // a refusal always says on which line
  }
  return 0;
}
