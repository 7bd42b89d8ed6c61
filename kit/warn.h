// The kit's own messages: one line on stderr per cause, never a log file.
#pragma once

#include <string>

namespace kit {

// Writes "yokero: <message>" once for each distinct `cause`; later warnings of the same cause are dropped.
void WarnOnce(const std::string& cause, const std::string& message);
// Forgets which causes were reported (a new KitInit starts afresh).
void ResetWarnings();

}  // namespace kit
