// The kit's own messages: one line on stderr per cause, never a log file. Text from outside (a path, a
// line of a file, a library's own words) is made safe to print first: a terminal shows it as it is,
// obeys none of it, and a line stays one line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Writes "yokero: <message>" once for each distinct `cause`; later warnings of the same cause are dropped.
// The message goes out as Printable makes it.
void WarnOnce(const std::string& cause, const std::string& message);
// Forgets which causes were reported (a new KitInit starts afresh).
void ResetWarnings();
// The message written for `cause` since the last reset, as Printable made it, or empty: what else may
// show it (the message box of a game that cannot start).
std::string WarningFor(const std::string& cause);

// A picture or sound of the game's that could not be read at start-up, and why in a word or two
// ("missing", "empty", or the decoder's own reason).
struct FailedLoad {
  std::string path;
  std::string reason;
};
// The kit notes each file that fails to load before the game shows its first frame (each also has its
// line on stderr); ResetWarnings forgets them.
void NoteFailedLoad(const std::string& path, const std::string& reason);
// What failed to load at start-up, in the order the game loaded it.
std::vector<FailedLoad> FailedLoads();
// `told` is called once, as the game shows its first frame, its loads done: it may check files of its
// own (CheckSoundFile), then read FailedLoads to tell the player in some other way (yokero's message box).
void WhenStartUpLoaded(std::function<void()> told);
// Called by the kit as the game shows its first frame.
void StartUpLoadsDone();
// Reads a sound that the game plays straight from its file when it needs it, so that a missing or broken
// one is told at start-up with the rest instead of when the game first plays it (defined in kit.cpp).
void CheckSoundFile(const char* path);

// `text` with what a terminal would obey or not show written out: control bytes and bytes that are not
// UTF-8 as \xNN, invisible format characters (a byte-order mark, direction overrides) as \u{NNNN}.
// Everything else, Japanese included, stays as it is.
std::string Printable(std::string_view text);
// A word from outside, in double quotes and Printable, cut after kQuotedLength characters with "…".
constexpr size_t kQuotedLength = 40;
std::string Quoted(std::string_view word);

}  // namespace kit
