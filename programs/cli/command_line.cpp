/*
 * Turns the command lines of yokero and yokero-sim into command structs, and writes the usage,
 * version and help texts. Each program has a table of options, and each entry carries a handler
 * bound by reference to the command being filled. ParseArguments walks argv, finds the entry and
 * hands it the value; rules that tie two options together are checked after the walk, since
 * options may come in either order. A refusal travels as a non-empty error string: handlers, walk
 * and final checks all write to the same one. The yokero table also feeds --help, so an option
 * added there is parsed and listed at once.
 */
#include "programs/cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "programs/replay/moment.h"

namespace cli {
namespace {

// A whole number in decimal digits alone (no sign, no spaces) from `lowest` to `highest`.
bool ReadWhole(const std::string& text, int64_t lowest, int64_t highest, int64_t& value) {
  // from_chars skips no spaces and takes no plus sign, but it does take a minus, so "-0" would
  // pass as 0 without the test for '-'. Stopping before the end refuses "8x", and a number too
  // large for int64_t comes back as an error, not wrapped. Leading zeros pass: "08" is 8.
  int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size() ||
      v < lowest || v > highest) {
    return false;
  }
  // Written only on success, so a caller's value survives a refused text.
  value = v;
  return true;
}

// An option whose value is a path, given at most once.
Option PathOption(std::string_view name, std::string_view value, std::string_view help, std::string& into) {
  // An empty `into` stands for "not given yet". That works because ParseArguments refuses an empty
  // value before it calls a handler, so an accepted path is never empty. The handler keeps a
  // reference to `into`, which must outlive the option.
  return {name, value, help, [&into, name](const std::string& v, std::string& error) {
            if (!into.empty()) {
              error = std::string(name) + " given twice";
              return false;
            }
            into = v;
            return true;
          }};
}

// --lang ja|en, given at most once.
Option LanguageOption(std::string_view help, std::optional<kit::Language>& into) {
  return {"--lang", "ja|en", help, [&into](const std::string& v, std::string& error) {
            if (into.has_value()) {
              error = "--lang given twice";
            } else if (const auto language = kit::LanguageNamed(v)) {
              into = language;
            } else {
              error = "--lang takes ja or en, not \"" + v + "\"";
            }
            // `error` is empty when the handler is entered, because ParseArguments clears it first
            // and stops at the first refusal. Whatever is in it now was put there by this call.
            return error.empty();
          }};
}

// An option that takes no value and sets `into`, given at most once.
Option FlagOption(std::string_view name, std::string_view help, bool& into) {
  return {name, "", help, [&into, name](const std::string&, std::string& error) {
            // The flag is its own record of having been given, so it must be false before parsing:
            // a field that started out true would be refused as given twice at its first use.
            if (into) error = std::string(name) + " given twice";
            into = true;
            return error.empty();
          }};
}

// --start S, given at most once.
Option StartOption(std::string_view help, std::optional<int64_t>& into) {
  // The optional keeps "not given" apart from frame 0, so a start at 0 still counts as given, both
  // for a second --start and for the rule in ParseYokero that it needs --replay.
  return {"--start", "S", help, [&into](const std::string& v, std::string& error) {
            int64_t frame = 0;
            if (into.has_value()) {
              error = "--start given twice";
            } else if (ReadStart(v, frame, error)) {
              into = frame;
            }
            return error.empty();
          }};
}

// What each of the game's actions (by its name in [keys]) and each of the window's own commands does, as
// --help says it. Their keys and pad buttons come from the kit's table.
constexpr std::pair<std::string_view, std::string_view> kWhatKeysDo[] = {
    {"up", "walk up"},
    {"down", "walk down"},
    {"left", "walk left"},
    {"right", "walk right"},
    {"jump", "start a game on the title screen; jump"},
    {"super", "Super form, nothing touches you for a while (once per game)"},
    {"beam", "charge and fire the beam (once per game)"},
    {"title", "on the Game-over screen, back to the title"},
    {"quit", "quit the game, or stop watching a recording; also while paused"},
    {"pause", "pause, and play on (also while watching a recording)"},
    {"mute", "sound off, and on again"},
    {"fullscreen", "the whole screen, or back to the window"},
    {"picture", "save the frame as a picture in your pictures folder"},
    {"close", "close the window"},
    {"help", "show the keys over the game, paused; F1 or P plays on"},
    {"seek", "watching a recording: 5 seconds back, 5 seconds on"},
    {"ends", "watching a recording: to its start, to its last frame (paused there)"},
    {"step", "watching a recording, paused: one frame on"},
    {"speed", "watching a recording: slower, faster (x1/4 to x8)"},
    {"rewind", "while playing, held: a second back, four times a second"},
};

// A name without an entry in the table comes back as it is, so a new action still gets a row in
// the help, only without a description. The view may therefore point into the caller's own string;
// YokeroHelp copies it into a std::string at once.
std::string_view WhatKeyDoes(std::string_view name) {
  for (const auto& [key, does] : kWhatKeysDo) {
    if (key == name) return does;
  }
  return name;
}

// `text` and spaces after it up to `width`, and one at least.
// Widths count characters, not bytes: a pad's arrows ("D-pad ↑") are three bytes of UTF-8 each.
size_t Width(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped. "D-pad ↑" is 9 bytes,
  // two of them continuations, so its width is 7.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// With width 14, a text of 3 characters gets 11 spaces; one of 20 gets max(14, 21) - 20 = 1, so a
// text too long for its column is never cut and never touches the next one.
std::string Padded(std::string text, size_t width) {
  const size_t shown = Width(text);
  text.append(std::max(width, shown + 1) - shown, ' ');
  return text;
}

// The handlers write straight into `c`, so the table must not outlive it. Its order is the order
// in which --help lists the options.
std::vector<Option> YokeroOptions(YokeroCommand& c) {
  // Makes the handler for both --fullscreen and --window, which share one optional field: empty
  // means neither was given. A second use of either is refused, and the value already held tells a
  // repeat from a contradiction.
  auto mode = [&c](bool fullscreen) {
    return [&c, fullscreen](const std::string&, std::string& error) {
      if (c.fullscreen.has_value()) {
        error = c.fullscreen == fullscreen
                    ? std::string(fullscreen ? "--fullscreen" : "--window") + " given twice"
                    : "--fullscreen and --window exclude each other";
        return false;
      }
      c.fullscreen = fullscreen;
      return true;
    };
  };
  // The --help and --version handlers only set their flags, and the walk goes on: a bad argument
  // after --help still makes the parse fail.
  return {
      {"--fullscreen", "", "start on the whole screen (this run only)", mode(true)},
      {"--window", "", "start in a window (this run only)", mode(false)},
      {"--scale", "N", "open the window at N times 640 x 480, N from 1 to 8 (this run only)",
       [&c](const std::string& v, std::string& error) {
         int64_t scale = 0;
         // 0 means "not given", which is free for that use because accepted scales start at 1.
         if (c.scale != 0) {
           error = "--scale given twice";
         } else if (!ReadWhole(v, 1, 8, scale)) {
           error = "--scale needs a whole number from 1 to 8, not \"" + v + "\"";
         }
         // Runs after a refusal too, when `scale` is still 0, so the field then reads as not
         // given. The cast cannot lose anything, as the value is 0 or from 1 to 8.
         c.scale = static_cast<int>(scale);
         return error.empty();
       }},
      LanguageOption("the lines in Japanese or English (default: lang=, the locale, a watched script's lang)",
                     c.language),
      FlagOption("--outline", "draw a dark edge around the lines, for readability", c.outline),
      FlagOption("--mute", "start without sound (M switches it on and off)", c.mute),
      PathOption("--record", "FILE", "write the game as a script for yokero-sim while you play", c.record),
      PathOption("--replay", "FILE",
                 "watch a script (a recorded game); with --record, the first game key takes over", c.replay),
      StartOption(
          "with --replay: play the script quietly to S seconds (62.5) or frames (3720f), watch from there",
          c.start),
      PathOption("--trace", "FILE", "write the trace of the game (JSON Lines), as yokero-sim does", c.trace),
      // The last one counts: the installed launcher names the installed folder first, so a folder the
      // player gives wins.
      {"--assets", "DIR", "the folder that holds 画像/ and 音楽/ (default: found, see below)",
       [&c](const std::string& v, std::string&) {
         // No check for an earlier value, unlike PathOption, so that a later folder replaces the
         // earlier one.
         c.assets = v;
         return true;
       }},
      FlagOption("--message-box", "also show why the game cannot start in a message box (the menu's way)",
                 c.messageBox),
      {"--help", "", "show this and quit", [&c](const std::string&, std::string&) { return c.help = true; }},
      {"--version", "", "show the version and quit",
       [&c](const std::string&, std::string&) { return c.version = true; }},
  };
}

// Works like YokeroOptions, but --assets goes through PathOption here, so a second one is refused,
// not taken in place of the first.
std::vector<Option> SimOptions(SimCommand& c) {
  return {
      PathOption("--trace", "FILE", "write the trace (JSON Lines)", c.trace),
      PathOption("--frames", "DIR", "write the presented frames as DIR/frame_NNNNNN.png", c.frames),
      {"--every", "N", "with --frames: only every Nth frame",
       [&c](const std::string& v, std::string& error) {
         if (!ReadWhole(v, 1, INT64_MAX, c.every)) {
           error = "--every needs a whole number of frames from 1 up, not \"" + v + "\"";
           return false;
         }
         // Kept apart from the number so that ParseSim can refuse --every without --frames
         // whatever number was given. Giving --every again is allowed, and the last one counts.
         c.everyGiven = true;
         return true;
       }},
      PathOption("--wav", "FILE", "write the mixed sound (44.1 kHz stereo WAV)", c.wav),
      StartOption("play quietly to S seconds (62.5) or frames (3720f): frames and sound from there", c.start),
      LanguageOption("draw the lines in Japanese or English (default: the script's lang, else ja)",
                     c.language),
      FlagOption("--outline", "draw a dark edge around the lines, whatever the script says", c.outline),
      PathOption("--assets", "DIR",
                 "the folder that holds 画像/ and 音楽/ (default: the working directory, its assets/, or the "
                 "installed data)",
                 c.assets),
  };
}

}  // namespace

// On failure `frame` keeps its old value and `error` names the accepted forms. The --start options
// of both programs come through here.
bool ReadStart(const std::string& value, int64_t& frame, std::string& error) {
  const std::optional<int64_t> moment = replay::ReadMoment(value);
  if (!moment) {
    error = "--start takes seconds (62.5) or frames with an f (3720f), not \"" + value + "\"";
    return false;
  }
  frame = *moment;
  return true;
}

// Stops at the first refusal, so `error` describes the earliest problem, and what came before it
// has already been stored in the command. A handler or `operand` that returns false must also set
// `error`, because ParseYokero judges the result by that string alone.
bool ParseArguments(int argc, const char* const* argv, std::span<const Option> options,
                    const std::function<bool(const std::string& operand, std::string& error)>& operand,
                    std::string& error) {
  error.clear();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" and an empty argument count as operands. There is no special "--" that ends the
    // options: it is looked up like a name and refused as unknown.
    if (arg.size() < 2 || arg[0] != '-') {
      if (!operand(arg, error)) return false;
      continue;
    }
    // Only the first '=' splits, so "--record=a=b" gives the name "--record" and the value "a=b".
    // Without one, `equals` is npos and substr takes the whole argument as the name.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = nullptr;
    // Names must match in full; a shortened one such as "--rec" is unknown.
    for (const Option& o : options) {
      if (o.name == name) option = &o;
    }
    if (!option) {
      error = "unknown option " + name;
      return false;
    }
    std::string value;
    if (option->value.empty()) {
      if (equals != std::string::npos) {
        error = name + " takes no value";
        return false;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next argument is the value whatever it looks like, even with a leading dash, and the
      // increment keeps the loop from reading it again as an option.
      value = argv[++i];
    }
    // One test covers three cases: "--record=", an empty next argument, and an option that ends
    // the command line.
    if (!option->value.empty() && value.empty()) {
      error = name + " needs a value";
      return false;
    }
    if (!option->take(value, error)) return false;
  }
  return true;
}

// Pins a relative path to the working directory of the moment, so it must be called before
// anything changes that directory. An empty path, as an option not given leaves it, stays empty.
// The join is plain text: "../a" keeps its dots.
bool FromStartFolder(std::string& path, std::string& error) {
  if (path.empty() || path[0] == '/') return true;
  char buffer[4096];
  // Fails when the directory's name does not fit the buffer with its closing zero, or when the
  // directory is gone; `path` is then left as it was.
  if (getcwd(buffer, sizeof buffer) == nullptr) {
    error = std::string("cannot tell the working directory: ") + std::strerror(errno);
    return false;
  }
  path = std::string(buffer) + "/" + path;
  return true;
}

// Expects a fresh command, since the handlers read its fields to tell whether an option was given
// already. yokero takes no operands, so the first one ends the parse.
bool ParseYokero(int argc, const char* const* argv, YokeroCommand& command, std::string& error) {
  const auto options = YokeroOptions(command);
  const bool parsed = ParseArguments(
      argc, argv, options,
      [](const std::string& operand, std::string& e) {
        e = "unexpected argument \"" + operand + "\"";
        return false;
      },
      error);
  // Checked after the walk because --start may stand before --replay. Asking `parsed` first keeps
  // an earlier message from being overwritten.
  if (parsed && command.start && command.replay.empty()) error = "--start needs --replay";
  return error.empty();
}

// Written by hand, not built from the table: an option added to YokeroOptions has to be added here
// as well.
std::string YokeroUsage() {
  return "usage: yokero [--fullscreen | --window] [--scale N] [--lang ja|en] [--outline] [--mute] "
         "[--record FILE] [--replay FILE [--start S]] [--trace FILE] [--assets DIR] [--message-box] [--help] "
         "[--version]";
}

// The literals are joined by the compiler, so YOKERO_VERSION must be defined as a quoted string.
std::string YokeroVersion() { return "yokero " YOKERO_VERSION; }

std::string YokeroHelp(const KeysAsBound& keys) {
  // Only gives the handlers something to refer to; none of them is called here.
  YokeroCommand unused;
  std::string text = YokeroUsage() + "\n\nDodge the enemies until the gate opens.\n\n";
  for (const Option& o : YokeroOptions(unused)) {
    std::string left = "  " + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
    // resize cuts as well as pads, and counts bytes. The longest entry now, "  --message-box",
    // takes 15 of the 18; one of 18 or more would run into its help text or lose its end.
    left.resize(18, ' ');
    text += left + std::string(o.help) + "\n";
  }
  // The game's actions in the order [keys] lists them, each with the keys the settings give it.
  struct Row {
    std::string keys;
    std::string pad;
    std::string does;
  };
  std::vector<Row> rows;
  std::string actions;
  for (const KeysAsBound::Row& r : keys.actions) {
    std::string does = r.name + ": " + std::string(WhatKeyDoes(r.name));
    // Only the title's own keys and pad buttons leave the Game-over screen.
    if (r.name == "title") does += " (only " + (r.keys.empty() ? "" : r.keys + " or ") + r.pad + ")";
    rows.push_back({r.keys.empty() ? "(no key)" : r.keys, r.pad, does});
    // Collects the names, separated by spaces, for the paragraph on the [keys] section further
    // down.
    actions += (actions.empty() ? "" : " ") + r.name;
  }
  // A window key the player gave to an action is that action's: the command may be left with none.
  for (const KeysAsBound::Row& r : keys.window)
    rows.push_back({r.keys.empty() ? "(no key)" : r.keys, "", std::string(WhatKeyDoes(r.name))});
  // A key list too long for its column stands on a line of its own.
  constexpr size_t kKeyColumn = 14;
  constexpr size_t kPadColumn = 21;
  text += "\n" + Padded("key", kKeyColumn) + Padded("pad button", kPadColumn) + "does\n";
  for (const Row& row : rows) {
    const std::string pad = Padded(row.pad, kPadColumn) + row.does + "\n";
    // Up to 12 characters fit, which leaves at least two spaces before the pad column. A row
    // without a pad button may run on across that column, up to 33 characters of the 35. Otherwise
    // the keys get their own line, and the next one starts with 14 spaces so that pad and
    // description still line up.
    if (Width(row.keys) < kKeyColumn - 1) {
      text += Padded(row.keys, kKeyColumn) + pad;
    } else if (row.pad.empty() && Width(row.keys) < kKeyColumn + kPadColumn - 1) {
      text += Padded(row.keys, kKeyColumn + kPadColumn) + row.does + "\n";
    } else {
      text += row.keys + "\n" + std::string(kKeyColumn, ' ') + pad;
    }
  }
  // "P, M, F11, F12, Escape" as a phrase: "P, M, F11, F12 and Escape".
  std::string reserved = keys.reserved;
  if (const size_t last = reserved.rfind(", "); last != std::string::npos) reserved.replace(last, 2, " and ");
  text +=
      "The keys are those your settings give the game's actions.\n"
      "\n"
      "Without --assets the pictures and sounds are looked for in the working directory, then in its "
      "assets/,\n"
      "then in the installed data folder.\n"
      "Settings are kept in $XDG_CONFIG_HOME/yokero/settings.ini (~/.config/yokero/settings.ini): the\n"
      "window's size and fullscreen state as the game left them, and lines you may add: lang=ja or lang=en,\n"
      "outline=1, volume=0 to 100. What the options above ask for is not kept.\n"
      "A [keys] section sets the keys of the game's actions, by SDL's key names, several separated by "
      "commas:\n"
      "  " +
      actions +
      "\n"
      "An action it names takes exactly the keys given; the others keep theirs. For WASD:\n"
      "  [keys]\n"
      "  up = W\n"
      "  left = A\n"
      "  down = S\n"
      "  right = D\n"
      "  super = Q\n"
      "One key plays one action. " +
      reserved +
      " cannot be bound, and Escape always quits.\n"
      "Backspace can: given to an action, it rewinds no more. Held while playing, it steps back a second\n"
      "about four times a second, and play goes on live from where it is let go; --record and --trace are\n"
      "cut back to match (one into a pipe cannot be, and turns rewind off).\n"
      "A recording replays exactly with yokero --replay, or with yokero-sim (frames, sound, trace).\n"
      "yokero --replay F --record G watches F until a game key takes over; G holds the whole game.\n"
      "yokero --replay F --start S plays F quietly to S, then watches from there; S counts 60 frames a\n"
      "second of game frames (62.5 is frame 3750), or frames with an f (3750f); a trace holds every frame.\n"
      "Exit status: 0 the window was closed, 1 Escape, 2 a bad command line, a file it names that cannot be\n"
      "read or written, or no data; 255 the game could not start (another copy runs, no display).\n";
  return text;
}

// Takes exactly one operand, the script, which may stand before, between or after the options. An
// empty operand leaves `script` empty and so counts as none.
bool ParseSim(int argc, const char* const* argv, SimCommand& command, std::string& error) {
  const auto options = SimOptions(command);
  const bool parsed = ParseArguments(
      argc, argv, options,
      [&command](const std::string& operand, std::string& e) {
        if (command.script.empty()) {
          command.script = operand;
          return true;
        }
        e = "more than one script given (" + command.script + ", " + operand + ")";
        return false;
      },
      error);
  // Returns before the checks below, which would otherwise replace the message of the real
  // failure. When both of them fail, the one about --every is the one reported.
  if (!parsed) return false;
  if (command.script.empty()) error = "no script given";
  if (command.everyGiven && command.frames.empty()) error = "--every needs --frames";
  return error.empty();
}

std::string SimUsage() {
  return "usage: yokero-sim SCRIPT [--trace FILE] [--frames DIR [--every N]] [--wav FILE] [--lang ja|en] "
         "[--outline] [--start S] [--assets DIR]";
}

}  // namespace cli
