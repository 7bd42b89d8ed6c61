// yokero-sim: the same game as yokero, on the kit's headless stage. A script gives the keys of each
// frame and the window's life; time is virtual, so a whole game replays exactly and as fast as the
// machine allows. Optionally writes the trace (JSON Lines), the presented frames (PNG) and the sound.
//
// Exit code: the game's own (0 closed, 1 Escape, 255 the kit could not start), or 2 when the command
// line, the script, an output file or the data folder is at fault (one line on stderr says which). The
// checks come in this order: the command line and its script, the outputs, the data folder.
#include "programs/yokero-sim/sim_program.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/run_game.h"
#include "kit/assets/picture.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "kit/seek.h"
#include "kit/warn.h"
#include "programs/cli/command_line.h"
#include "programs/cli/data_folder.h"
#include "programs/cli/out_of_memory.h"
#include "programs/cli/outputs.h"
#include "programs/cli/script_file.h"
#include "programs/cli/trace_file.h"
#include "programs/replay/output_files.h"
#include "programs/replay/script_reader.h"

namespace cli {
namespace {

// SIGTERM, SIGINT or SIGHUP: the run closes the window at its next message pump, as the close box would,
// and the trace and the sound are written to their end. Taken from the program's first instruction on.
volatile std::sig_atomic_t gCloseAsked = 0;

void AskClose(int) { gCloseAsked = 1; }

void TakeClosingSignals() {
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
    struct sigaction action {};
    action.sa_handler = AskClose;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

void Say(const std::string& message) { std::cerr << "yokero-sim: " << kit::Printable(message) << "\n"; }

int Fail(const std::string& message) {
  Say(message);
  return kBadCommandLine;
}

// The virtual time the script's own frames and inactive spells take (the game's waits come on top).
int64_t ScriptTicks(const kit::Script& steps) {
  int64_t ticks = 0;
  for (const kit::ScriptLine& step : steps) {
    if (step.kind == kit::ScriptLine::Kind::Keys) ticks += step.frames * kit::kTicksPerFrame;
    if (step.kind == kit::ScriptLine::Kind::Inactive)
      ticks += step.milliseconds * kit::kTicksPerSecond / 1000;
  }
  return ticks;
}

// The presented frames, every Nth written as DIR/frame_NNNNNN.png, each file opened as every output is.
// The first that cannot be written is named in one line, and no more are written.
class FrameFiles {
 public:
  FrameFiles(Outputs& outputs, std::string folder, int64_t every)
      : outputs_(outputs), folder_(std::move(folder)), every_(every) {}

  void Take(int64_t index, const uint32_t* pixels) {
    if (failed_ || index % every_ != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(index));
    std::string error;
    std::optional<replay::OutputFile> file = outputs_.OpenMore("the frame", folder_ + name, error);
    if (file) {
      std::vector<uint8_t> png;
      if (file->Start() && kit::EncodePng(pixels, kFrameWidth, kFrameHeight, png) &&
          file->Write(png.data(), png.size()) && file->Close()) {
        return;
      }
      error = Outputs::CannotWrite("the frame", *file);
      file->Discard();
    }
    Say(error);
    failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  Outputs& outputs_;
  std::string folder_;
  int64_t every_;
  bool failed_ = false;
};

// One run of a script with the outputs its command line names.
class SimRun {
 public:
  explicit SimRun(const SimCommand& command) : command_(command) {}

  // Opens every output without a byte of any lost, then starts them, each with its first bytes. False,
  // with one line in `error`, when one is refused or cannot be written; the files made are gone again.
  bool OpenOutputs(const replay::FileIdentity& script, std::string& error) {
    outputs_.KeepOff(script, command_.script);
    replay::OutputFile* trace = Open("the trace", command_.trace, error);
    wavFile_ = Open("the sound file", command_.wav, error);
    if (!error.empty()) return false;
    if (!command_.frames.empty()) {
      if (!outputs_.MakeFolder("the frames folder", command_.frames, error)) return false;
      frames_.emplace(outputs_, command_.frames, command_.every);
    }
    if (trace && !trace_.emplace(*trace).Start()) error = Outputs::CannotWrite("the trace", *trace);
    if (wavFile_ && error.empty() && !(wavFile_->Start() && wav_.emplace(*wavFile_).Start())) {
      error = Outputs::CannotWrite("the sound file", *wavFile_);
    }
    return error.empty();
  }

  void Discard() { outputs_.Discard(); }

  // The trace's buffer and final object, allocating nothing: memory has run out.
  void FinishAtOnce(int code) noexcept {
    if (trace_) trace_->FinishAtOnce(code);
  }

  int Play(replay::ScriptInput input) {
    kit::HeadlessOptions options;
    options.epoch = input.epoch;
    options.script = std::move(input.steps);
    options.drawPixels = frames_.has_value();
    options.closeAsked = [] { return gCloseAsked != 0; };
    if (frames_)
      options.onPresent = [this](int64_t index, const uint32_t* pixels) { frames_->Take(index, pixels); };
    if (wav_) options.onSound = [this](const int16_t* stereo, int64_t frames) { wav_->Add(stereo, frames); };
    kit::UseHeadless(std::move(options));
    // The frames show the labels as the script's player saw them (Japanese without a lang line), unless
    // the command line names a language. Neither the settings nor the locale count: the same command
    // gives the same frames on every machine.
    kit::LanguageChoices choices;
    choices.commandLine = command_.language;
    choices.watching = true;
    choices.script = input.language;
    kit::LabelStyle labels;
    labels.language = kit::ChooseLanguage(choices);
    labels.outline = input.outline || command_.outline;
    kit::UseLabelStyle(labels);
    // --start: the frames and the sound are written from there; the trace holds every frame.
    if (command_.start) kit::SeekToFrame(*command_.start);
    if (trace_) trace_->Attach();
    const int code = KitRun(&RunGame);
    if (trace_) trace_->Detach();
    return Finish(code);
  }

 private:
  replay::OutputFile* Open(const std::string& what, const std::string& path, std::string& error) {
    return path.empty() || !error.empty() ? nullptr : outputs_.Open(what, path, error);
  }

  // Writes what is left of every output; the run's code, or 2 when an output could not be written whole.
  int Finish(int code) {
    std::vector<std::string> faults;
    std::string error;
    if (trace_ && !trace_->Finish(code, error)) faults.push_back(error);
    if (wav_ && wav_->TooLong()) {
      faults.push_back("the run's sound is longer than a WAV file can hold; " + command_.wav +
                       " holds its first 6 h 45 min");
    }
    if (wav_ && (!wav_->Finish() || !wavFile_->Close())) {
      faults.push_back(Outputs::CannotWrite("the sound file", *wavFile_));
    }
    for (const std::string& fault : faults) Say(fault);
    return faults.empty() && !(frames_ && frames_->Failed()) ? code : kBadCommandLine;
  }

  const SimCommand& command_;
  Outputs outputs_;
  std::optional<TraceFile> trace_;
  replay::OutputFile* wavFile_ = nullptr;
  std::optional<replay::WavWriter> wav_;
  std::optional<FrameFiles> frames_;
};

}  // namespace

int RunSim(int argc, const char* const* argv) {
  TakeClosingSignals();
  SimCommand o;
  std::string error;
  if (!ParseSim(argc, argv, o, error)) {
    Say(error);
    std::cerr << SimUsage() << "\n";
    return kBadCommandLine;
  }
  // A reader of an output that goes away makes a failed write, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  replay::ScriptInput input;
  replay::FileIdentity script;
  if (!LoadScript(o.script, input, script, error)) return Fail(error);
  if (o.start) {
    error = StartPastTheEnd(*o.start, input.steps, o.script);
    if (!error.empty()) return Fail(error);
  }
  if (!o.wav.empty() && ScriptTicks(input.steps) > replay::kMaxWavSampleFrames) {
    return Fail("--wav: " + o.script + " runs longer than a WAV file can hold (about 6 h 45 min)");
  }
  // The frames are written while the run goes on in the data folder: named from where yokero-sim started.
  if (!FromStartFolder(o.frames, error)) return Fail(error);
  try {
    SimRun run(o);
    if (!run.OpenOutputs(script, error) || !EnterDataFolder(o.assets, error)) {
      run.Discard();
      return Fail(error);
    }
    // From here on, memory running out ends the run with the trace written up to there.
    EndWhenMemoryRunsOut("yokero-sim: out of memory\n", kBadCommandLine);
    SetLastWords([](void* sim, int code) { static_cast<SimRun*>(sim)->FinishAtOnce(code); }, &run);
    return run.Play(std::move(input));
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

}  // namespace cli
