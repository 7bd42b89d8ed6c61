// yokero: reads its command line before anything else, then runs the game in a real window that
// remembers how the player left it. The game can be recorded as a script while it is played (--record),
// a script watched instead of played (--replay), and the trace written as yokero-sim writes it (--trace).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/command_line.h"
#include "cli/programs.h"
#include "cli/script_files.h"
#include "kit/kit.h"
#include "kit/window/settings.h"
#include "kit/window/window.h"
#include "replay/script_writer.h"
#include "replay/trace_writer.h"
#include "shell/run_game.h"

namespace cli {
namespace {

int Fail(const std::string& message) {
  std::cerr << "yokero: " << message << "\n";
  return kBadCommandLine;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int RunYokero(int argc, const char* const* argv) {
  YokeroCommand command;
  std::string error;
  if (!ParseYokero(argc, argv, command, error)) {
    std::cerr << "yokero: " << error << "\n" << YokeroUsage() << "\n";
    return kBadCommandLine;
  }
  if (command.help) {
    std::cout << YokeroHelp();
    return 0;
  }
  if (command.version) {
    std::cout << YokeroVersion() << "\n";
    return 0;
  }
  // The files named on the command line keep their meaning once the game has moved to its assets folder.
  if (!FromStartFolder(command.record, error) || !FromStartFolder(command.replay, error) ||
      !FromStartFolder(command.trace, error)) {
    return Fail(error);
  }

  kit::WindowOptions window;
  window.fullscreen = command.fullscreen;
  window.scale = command.scale;
  window.settingsFile = kit::SettingsPath();
  // The dice count from the second the game started, on the game's own clock.
  window.epoch = static_cast<int64_t>(std::time(nullptr));

  if (!command.replay.empty()) {
    replay::ScriptInput script;
    if (!LoadScript(command.replay, script, error)) return Fail(error);
    window.epoch = script.epoch;
    window.watch = std::move(script.steps);
  }

  // The recording is there before the window opens: should the game not start, it holds its header.
  std::unique_ptr<std::FILE, FileCloser> recordFile;
  std::unique_ptr<replay::ScriptWriter> recorder;
  if (!command.record.empty()) {
    recordFile.reset(std::fopen(command.record.c_str(), "w"));
    if (recordFile) recorder = std::make_unique<replay::ScriptWriter>(recordFile.get(), command.record);
    if (!recorder || !recorder->WriteHeader(YokeroVersion(), window.epoch)) {
      return Fail("cannot write the recording " + command.record + ": " + std::strerror(errno));
    }
    window.onLine = [&recorder](const kit::ScriptLine& line) { recorder->Take(line); };
  }

  std::ofstream traceFile;
  if (!command.trace.empty() && !OpenTrace(command.trace, traceFile, error)) return Fail(error);

  // The game loads 画像/ and 音楽/ relative to its working directory.
  if (!command.assets.empty() && chdir(command.assets.c_str()) != 0) {
    return Fail("cannot enter the assets folder " + command.assets + ": " + std::strerror(errno));
  }
  kit::UseWindow(std::move(window));

  replay::TraceWriter trace(traceFile);
  if (traceFile.is_open()) trace.Attach();
  const int code = KitRun(&RunGame);
  trace.Detach();
  if (recorder) recorder->Finish();
  if (traceFile.is_open()) {
    trace.Finish(code);
    traceFile.close();
    if (!traceFile) return Fail("cannot write the trace " + command.trace);
  }
  return code;
}

}  // namespace cli
