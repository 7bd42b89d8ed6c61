// The command lines of yokero and yokero-sim: one parser over a table of options for each program, so an
// option is one row (its name, its value, one line of help, and what it sets).
//
// Both programs take `--name VALUE` or `--name=VALUE`; an unknown option, a missing or malformed value,
// and an option given twice are faults of the command line, which the programs answer with their usage on
// stderr and exit code 2, before anything else happens.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/assets/language.h"

namespace cli {

constexpr int kBadCommandLine = 2;

struct Option {
  std::string_view name;   // "--scale"
  std::string_view value;  // what it takes, as the usage names it ("N", "FILE"); empty: nothing
  std::string_view help;   // one line for --help
  // Takes the option's value (empty for one that takes none); false, with `error` set, to refuse it.
  std::function<bool(const std::string& value, std::string& error)> take;
};

// Walks the arguments after the program's name against `options`; `operand` takes each argument that is
// not an option. False, with `error` set, at the first fault.
bool ParseArguments(int argc, const char* const* argv, std::span<const Option> options,
                    const std::function<bool(const std::string& operand, std::string& error)>& operand,
                    std::string& error);

// A path given on the command line, made absolute against the folder the program was started from, so it
// keeps its meaning once the program has moved to its assets folder. False when that folder is unknown.
bool FromStartFolder(std::string& path, std::string& error);

// --start S: where a script starts to show, in seconds of its frames (60 a second: "62.5" is frame 3750)
// or in frames ("3720f"). The frame it names; false with `error` set for a value that names none.
bool ReadStart(const std::string& value, int64_t& frame, std::string& error);

// yokero [--fullscreen | --window] [--scale N] [--lang ja|en] [--outline] [--mute] [--record FILE]
//        [--replay FILE [--start S]] [--trace FILE] [--assets DIR] [--message-box] [--help] [--version]
struct YokeroCommand {
  bool help = false;
  bool version = false;
  std::optional<bool> fullscreen;         // --fullscreen or --window, for this run only
  int scale = 0;                          // --scale N, 1 to 8, for this run only
  std::optional<kit::Language> language;  // --lang: the labels' language, for this run only
  bool outline = false;                   // --outline: the labels with a dark edge, for this run only
  bool mute = false;                      // --mute: start without sound (M brings it back)
  std::string record;                     // --record FILE: the game as a script, written while it is played
  std::string replay;  // --replay FILE: a script to watch instead of playing (with --record: until a key)
  std::string trace;   // --trace FILE: the trace, as yokero-sim writes it
  std::optional<int64_t> start;  // --start S: the frame the watched script shows from (played quietly to it)
  std::string assets;            // the folder that holds 画像/ and 音楽/; empty: the working directory
  bool messageBox = false;       // --message-box: a game that cannot start says why in a message box too
};
bool ParseYokero(int argc, const char* const* argv, YokeroCommand& command, std::string& error);
std::string YokeroUsage();

// The keys as the player's settings bind them, for --help, as the kit lists them (kit/input/action_keys.h):
// each of the game's actions by its name in [keys] with the keys that play it ("up": "W, Up"; empty: none)
// and its pad buttons, in the action table's order; the window's own commands with their keys; the keys
// that cannot be bound ("P, M, F11, Escape").
struct KeysAsBound {
  struct Row {
    std::string name;
    std::string keys;
    std::string pad;
  };
  std::vector<Row> actions;
  std::vector<Row> window;
  std::string reserved;
};
// The options, and the keys as `keys` binds them with the pad's buttons.
std::string YokeroHelp(const KeysAsBound& keys);
std::string YokeroVersion();

// yokero-sim SCRIPT [--trace FILE] [--frames DIR [--every N]] [--wav FILE] [--lang ja|en] [--outline]
//            [--start S] [--assets DIR]
struct SimCommand {
  std::string script;
  std::optional<kit::Language> language;  // the labels' language instead of the script's
  bool outline = false;                   // the labels with a dark edge, whatever the script says
  std::string trace;
  std::string frames;
  int64_t every = 1;
  bool everyGiven = false;
  std::string wav;
  std::optional<int64_t> start;  // --start S: frames and sound written from there (played quietly to it)
  std::string assets;
};
bool ParseSim(int argc, const char* const* argv, SimCommand& command, std::string& error);
std::string SimUsage();

}  // namespace cli
