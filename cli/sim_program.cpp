// yokero-sim: the same game as yokero, on the kit's headless stage. A script gives the keys of each
// frame and the window's life; time is virtual, so a whole game replays exactly and as fast as the
// machine allows. Optionally writes the trace (JSON Lines), the presented frames (PNG) and the sound.
//
// Exit code: the game's own (0 closed, 1 Escape, 255 the kit could not start), or 2 when the command
// line, the script or an output file is at fault (one line on stderr says which).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/programs.h"
#include "cli/script_files.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "replay/output_files.h"
#include "replay/script_reader.h"
#include "replay/trace_writer.h"
#include "shell/run_game.h"

namespace cli {
namespace {

int Fail(const std::string& message) {
  std::cerr << "yokero-sim: " << message << "\n";
  return kBadCommandLine;
}

// The virtual time the script's own frames and inactive spells take (the game's waits come on top).
int64_t ScriptTicks(const std::vector<kit::ScriptLine>& steps) {
  int64_t ticks = 0;
  for (const kit::ScriptLine& step : steps) {
    if (step.kind == kit::ScriptLine::Kind::Keys) ticks += step.frames * kit::kTicksPerFrame;
    if (step.kind == kit::ScriptLine::Kind::Inactive)
      ticks += step.milliseconds * kit::kTicksPerSecond / 1000;
  }
  return ticks;
}

}  // namespace

int RunSim(int argc, const char* const* argv) {
  SimCommand o;
  std::string error;
  if (!ParseSim(argc, argv, o, error)) return Fail(error + "\n" + SimUsage());

  replay::ScriptInput input;
  if (!LoadScript(o.script, input, error)) return Fail(error);

  if (!o.wav.empty() && ScriptTicks(input.steps) > replay::kMaxWavSampleFrames) {
    return Fail("--wav: " + o.script + " runs longer than a WAV file can hold (about 6 h 45 min)");
  }

  // Outputs are named relative to where yokero-sim was started, not to the assets folder.
  if (!FromStartFolder(o.frames, error) || !FromStartFolder(o.wav, error)) return Fail(error);

  std::ofstream traceFile;
  if (!o.trace.empty() && !OpenTrace(o.trace, traceFile, error)) return Fail(error);
  if (!o.frames.empty() && mkdir(o.frames.c_str(), 0777) != 0 && errno != EEXIST) {
    return Fail("cannot make the frames folder " + o.frames + ": " + std::strerror(errno));
  }
  if (!o.assets.empty() && chdir(o.assets.c_str()) != 0) {
    return Fail("cannot enter the assets folder " + o.assets + ": " + std::strerror(errno));
  }

  bool framesFailed = false;
  kit::HeadlessOptions options;
  options.epoch = input.epoch;
  options.script = std::move(input.steps);
  options.drawPixels = !o.frames.empty();
  options.recordAudio = !o.wav.empty();
  if (!o.frames.empty()) {
    options.onPresent = [&](int64_t index, const uint32_t* pixels) {
      if (framesFailed || index % o.every != 0) return;
      char name[32];
      std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(index));
      if (!replay::WritePng(o.frames + name, pixels, 640, 480)) {
        std::cerr << "yokero-sim: cannot write " << o.frames << name << "\n";
        framesFailed = true;
      }
    };
  }
  kit::UseHeadless(std::move(options));

  replay::TraceWriter trace(traceFile);
  if (traceFile.is_open()) trace.Attach();
  int code = 0;
  try {
    code = KitRun(&RunGame);
  } catch (const std::bad_alloc&) {
    // Recording the sound of a very long run is what can exhaust memory.
    return Fail("out of memory" + std::string(o.wav.empty() ? "" : " recording the sound for --wav"));
  }
  trace.Detach();

  bool outputsFailed = framesFailed;
  if (traceFile.is_open()) {
    trace.Finish(code);
    traceFile.close();
    if (!traceFile) {
      outputsFailed = true;
      std::cerr << "yokero-sim: cannot write the trace " << o.trace << "\n";
    }
  }
  if (!o.wav.empty()) {
    const auto& audio = kit::HeadlessAudio();
    if (static_cast<int64_t>(audio.size() / 2) > replay::kMaxWavSampleFrames) {
      outputsFailed = true;
      std::cerr << "yokero-sim: the run's sound is longer than a WAV file can hold; " << o.wav
                << " not written\n";
    } else if (!replay::WriteWav(o.wav, audio)) {
      outputsFailed = true;
      std::cerr << "yokero-sim: cannot write " << o.wav << "\n";
    }
  }
  return outputsFailed ? kBadCommandLine : code;
}

}  // namespace cli
