// yokero: reads its command line before anything else, then runs the game in a real window that
// remembers how the player left it. The game can be recorded as a script while it is played (--record),
// a script watched instead of played (--replay), and the trace written as yokero-sim writes it (--trace).
//
// The start-up checks come in this order, each with one line on stderr when it fails: the command line and
// the script it names (exit code 2), the one-copy lock (255), the outputs (2), the data folder (2), the
// display (255). A second copy thus touches no output of the first's, and a recording made without a
// display still holds its first lines.
#include "programs/yokero/yokero_program.h"

#include <csignal>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/run_game.h"
#include "kit/input/action_keys.h"
#include "kit/kit.h"
#include "kit/rewind.h"
#include "kit/seek.h"
#include "kit/settings/settings.h"
#include "kit/warn.h"
#include "kit/window/message_box.h"
#include "kit/window/single_instance.h"
#include "kit/window/window.h"
#include "programs/cli/command_line.h"
#include "programs/cli/data_folder.h"
#include "programs/cli/out_of_memory.h"
#include "programs/cli/outputs.h"
#include "programs/cli/script_file.h"
#include "programs/cli/trace_file.h"
#include "programs/replay/script_writer.h"
#include "programs/yokero/labels.h"

namespace cli {
namespace {

constexpr int kCannotStart = 255;
// What KitRun gives when the window cannot open (exit status 255).
constexpr int kWindowCannotOpen = -1;

// Started from the desktop's menu (--message-box), a game that cannot start says why in a box as well:
// its lines are kept here and shown once the run has closed every file it opened (see RunYokero).
bool gMessageBox = false;
std::string gBoxLines;

void KeepForTheBox(const std::string& text) {
  if (!gMessageBox) return;
  gBoxLines += (gBoxLines.empty() ? "" : "\n\n") + text;
}

int Fail(const StartUpProblem& problem, int code) {
  std::cerr << "yokero: " << kit::Printable(problem.Line()) << "\n";
  // Each part made safe to print, the paragraphs between them kept.
  KeepForTheBox(StartUpProblem{kit::Printable(problem.plain), kit::Printable(problem.detail)}.Box());
  return code;
}

int Fail(const std::string& message, int code = kBadCommandLine) { return Fail({message, ""}, code); }

// The kit's one line on a window that could not open, "plain words. (detail)", as the box shows it: the
// detail on a paragraph of its own.
std::string AsBox(const std::string& line) {
  const size_t detail = line.find(". (");
  if (detail == std::string::npos || line.back() != ')') return line;
  return line.substr(0, detail + 1) + "\n\n" + line.substr(detail + 3, line.size() - detail - 4);
}

// The one-copy lock refused: another copy plays, or no lock could be had at all.
StartUpProblem LockProblem(const std::string& error) {
  if (error == kit::kAlreadyRunning) return {error + " Switch to its window, or close it first.", ""};
  return {"Yokero cannot start: it could not make sure that only one copy runs.", error};
}

// The pictures and sounds that could not be read as the game started: each has had its line on stderr;
// started from the menu, the player is told in one box too, while the game goes on without them.
void TellFailedLoads() {
  for (const char* path : SoundsPlayedFromFiles()) kit::CheckSoundFile(path);
  const std::vector<kit::FailedLoad> failed = kit::FailedLoads();
  if (!gMessageBox || failed.empty()) return;
  std::string files;
  for (const kit::FailedLoad& file : failed) {
    files += (files.empty() ? "" : ", ") + file.path + " (" + file.reason + ")";
  }
  kit::ShowMessageBoxBeside("Some of Yokero's pictures and sounds could not be read: " + files +
                            ". The game goes on without them. Reinstall Yokero.");
}

// One game in the window with what its command line asks for.
class WindowRun {
 public:
  explicit WindowRun(YokeroCommand command) : command_(std::move(command)) {
    window_.fullscreen = command_.fullscreen;
    window_.scale = command_.scale;
    // The settings are read once, here: the labels take the player's choices, the window its size.
    window_.settings = kit::ReadSettings(kit::SettingsPath());
    window_.mute = command_.mute;
    // The dice count from the second the game started, on the game's own clock.
    window_.epoch = static_cast<int64_t>(std::time(nullptr));
  }

  // Everything before the window opens. 0 when the game may start, else the exit code, its line written.
  int Prepare() {
    std::string error;
    // The files named on the command line keep their meaning once the game has moved to its data folder.
    if (!FromStartFolder(command_.record, error) || !FromStartFolder(command_.replay, error) ||
        !FromStartFolder(command_.trace, error) || !Watch(error)) {
      return Fail(error);
    }
    // Before the outputs: a recording made while watching names the language its player now sees.
    labels_ = ChooseLabels(command_, window_.settings.settings, watched_);
    if (!kit::HoldGameLock(error)) return Fail(LockProblem(error), kCannotStart);
    // The files the game keeps are no place for a recording: the settings would be lost, and the
    // recording with them when the window's size is saved over it.
    outputs_.KeepOff("the settings file", window_.settings.path);
    std::string noLock;
    outputs_.KeepOff("the lock file", kit::GameLockPath(noLock));
    if (!OpenOutputs(error)) {
      outputs_.Discard();
      return Fail(error);
    }
    StartUpProblem noData;
    if (!EnterDataFolder(command_.assets, noData)) {
      outputs_.Discard();
      return Fail(noData, kBadCommandLine);
    }
    SetLastWords([](void* run, int code) { static_cast<WindowRun*>(run)->FinishAtOnce(code); }, this);
    return 0;
  }

  int Play() {
    if (recorder_) window_.onLine = [this](const kit::ScriptLine& line) { recorder_->Take(line); };
    window_.onDisplayLost = [this] { Finish(1); };
    kit::UseWindow(std::move(window_));
    kit::UseLabelStyle(labels_);
    // --start: the script's lines are played quietly to that frame; the trace holds them all the same.
    if (command_.start) kit::SeekToFrame(*command_.start);
    if (trace_) trace_->Attach();
    FollowRewinds();
    kit::WhenStartUpLoaded(TellFailedLoads);
    const int code = KitRun(&RunGame);
    if (code == kWindowCannotOpen && !kit::WarningFor("open").empty()) {
      KeepForTheBox(AsBox(kit::WarningFor("open")));
    }
    return Finish(code);
  }

 private:
  // --replay: the script's keys and spells steer, its epoch feeds the dice, and it is drawn as its player
  // saw it unless the viewer names a language. A --start past its last frame is refused here. With --record,
  // the first game key takes over; the script may not be the recording.
  bool Watch(std::string& error) {
    if (command_.replay.empty()) return true;
    replay::ScriptInput script;
    replay::FileIdentity identity;
    if (!LoadScript(command_.replay, script, identity, error)) return false;
    if (command_.start) {
      error = StartPastTheEnd(*command_.start, script.steps, command_.replay);
      if (!error.empty()) return false;
    }
    outputs_.KeepOff(identity, command_.replay);
    window_.epoch = script.epoch;
    watched_ = WatchedLabels{script.language, script.outline};
    window_.watch = std::move(script.steps);
    window_.takeOver = !command_.record.empty();
    return true;
  }

  // The recording and the trace, each with its first bytes, before the window opens: should the game not
  // start, the recording holds its header.
  bool OpenOutputs(std::string& error) {
    replay::OutputFile* record =
        command_.record.empty() ? nullptr : outputs_.Open("the recording", command_.record, error);
    replay::OutputFile* trace = command_.trace.empty() || !error.empty()
                                    ? nullptr
                                    : outputs_.Open("the trace", command_.trace, error);
    if (!error.empty()) return false;
    if (record && !(record->Start() &&
                    recorder_.emplace(*record).WriteHeader(YokeroVersion(), window_.epoch, labels_))) {
      error = Outputs::CannotWrite("the recording", *record);
    } else if (trace && !trace_.emplace(*trace).Start()) {
      error = Outputs::CannotWrite("the trace", *trace);
    }
    return error.empty();
  }

  // A rewind cuts the recording and the trace back to the frame the game goes back to, so that they hold
  // the game the player kept; an output that cannot be cut back (a pipe) turns rewind off.
  void FollowRewinds() {
    if (recorder_ && !recorder_->CanCutBack()) {
      kit::TurnRewindOff("the recording cannot be cut back");
    } else if (trace_ && !trace_->FollowRewinds()) {
      kit::TurnRewindOff("the trace cannot be cut back");
    }
    kit::OnRewindCut([this](int64_t from, int64_t to) {
      if (recorder_) recorder_->CutBack(from, to);
      if (trace_ && !trace_->CutBack(to)) {
        kit::WarnOnce("trace cut", "cannot cut the trace back to frame " + std::to_string(to) +
                                       "; it holds the frames played before the rewind too");
      }
    });
  }

  // Writes the run in progress and what the trace has buffered, allocating nothing: the program ends at
  // once.
  void FinishAtOnce(int code) noexcept {
    if (recorder_) recorder_->FinishAtOnce();
    if (trace_) trace_->FinishAtOnce(code);
  }

  // Writes the run in progress and the rest of the trace: at the end, or when the display has gone.
  int Finish(int code) {
    if (trace_) trace_->Detach();
    if (recorder_) recorder_->Finish();
    std::string error;
    if (trace_ && !trace_->Finish(code, error)) return Fail(error);
    return code;
  }

  YokeroCommand command_;
  kit::WindowOptions window_;
  std::optional<WatchedLabels> watched_;  // what a watched script's player saw
  kit::LabelStyle labels_;
  Outputs outputs_;
  std::optional<replay::ScriptWriter> recorder_;
  std::optional<TraceFile> trace_;
};

}  // namespace

int RunYokero(int argc, const char* const* argv) {
  // The game's box shown beside a game that plays on (ShowMessageBoxBeside) is this program again.
  if (kit::ShowBoxAskedFor()) return 0;
  // First of all: from here on a closing signal, however early, closes the game with its files written.
  kit::TakeClosingSignals();
  YokeroCommand command;
  std::string error;
  if (!ParseYokero(argc, argv, command, error)) {
    std::cerr << "yokero: " << kit::Printable(error) << "\n" << YokeroUsage() << "\n";
    return kBadCommandLine;
  }
  if (command.help) {
    // The keys as the player's settings bind them. What is wrong in the file is the window's to name, as
    // it opens; here one line says only that the file could not all be read.
    const kit::SettingsAsRead read = kit::ReadSettings(kit::SettingsPath());
    if (!read.problems.empty()) {
      std::cerr << "yokero: "
                << kit::Printable("settings " + read.path +
                                  ": not all of it could be read (the window names what, as it opens)")
                << "\n";
    }
    KeysAsBound keys{{}, {}, kit::KeyBindings::Reserved()};
    for (const kit::ActionKeys& a : kit::ActionKeysAsBound(read.settings.keys))
      keys.actions.push_back({std::string(a.action), a.keys, a.pad});
    for (const kit::CommandKeys& k : kit::WindowKeysAsNamed(true, read.settings.keys))
      keys.window.push_back({std::string(k.command), k.keys, ""});
    std::cout << YokeroHelp(keys);
    return 0;
  }
  if (command.version) {
    std::cout << YokeroVersion() << "\n";
    return 0;
  }
  // A reader of an output that goes away makes a failed write, not the end of the game.
  std::signal(SIGPIPE, SIG_IGN);
  EndWhenMemoryRunsOut("yokero: out of memory\n", kCannotStart);
  gMessageBox = command.messageBox;
  int code = 0;
  {
    WindowRun run(std::move(command));
    code = run.Prepare();
    if (code == 0) code = run.Play();
  }
  // The box is shown by a process of its own that shares the game's open files and may outlive it: the
  // run's files are closed by now, and the box lets the one-copy lock go before it shows.
  if (!gBoxLines.empty()) {
    // The box waits for the player; a closing signal still ends the program, whose files are done.
    kit::EndOnClosingSignals();
    kit::ShowMessageBox(gBoxLines);
  }
  return code;
}

}  // namespace cli
