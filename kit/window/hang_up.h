// A hang-up (SIGHUP: the terminal the game was started from was closed) closes the window as the close box
// does, so that the recording and the trace are written to their end. SDL makes SIGTERM and SIGINT a close
// already; a hang-up would otherwise end the process at once.
#pragma once

namespace kit {

// From now on a hang-up closes the window (after SDL has set its own handlers, which it hands the close).
void CloseOnHangUp();

}  // namespace kit
