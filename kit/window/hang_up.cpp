#include "kit/window/hang_up.h"

#include <csignal>

namespace kit {
namespace {

// SDL's handler of SIGTERM only notes that a quit is due, which its event pump then sends: the same
// for a hang-up. raise() may be called from a signal handler.
void HangUp(int) { std::raise(SIGTERM); }

}  // namespace

void CloseOnHangUp() {
  struct sigaction action {};
  action.sa_handler = HangUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace kit
