// The kit's own messages: one line on stderr per cause, never a log file. Text from outside (a path, a
// line of a file, a library's own words) is made safe to print first: a terminal shows it as it is,
// obeys none of it, and a line stays one line.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// Writes "yokero: <message>" once for each distinct `cause`; later warnings of the same cause are dropped.
// The message goes out as Printable makes it.
void WarnOnce(const std::string& cause, const std::string& message);
// Forgets which causes were reported (a new KitInit starts afresh).
void ResetWarnings();
// The message written for `cause` since the last reset, as Printable made it, or empty: what else may
// show it (the message box of a game that cannot start).
std::string WarningFor(const std::string& cause);

// `text` with what a terminal would obey or not show written out: control bytes and bytes that are not
// UTF-8 as \xNN, invisible format characters (a byte-order mark, direction overrides) as \u{NNNN}.
// Everything else, Japanese included, stays as it is.
std::string Printable(std::string_view text);
// A word from outside, in double quotes and Printable, cut after kQuotedLength characters with "…".
constexpr size_t kQuotedLength = 40;
std::string Quoted(std::string_view word);

}  // namespace kit
