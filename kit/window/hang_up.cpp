#include "kit/window/hang_up.h"

#include <pthread.h>

#include <csignal>

#include "kit/window/window.h"

namespace kit {
namespace {

constexpr int kClosingSignals[] = {SIGHUP, SIGTERM, SIGINT};

volatile std::sig_atomic_t gCloseNoted = 0;

void NoteClose(int) { gCloseNoted = 1; }

// SDL's handler of SIGTERM only notes that a quit is due, which its event pump then sends: the same
// for a hang-up. raise() may be called from a signal handler.
void HangUp(int) { std::raise(SIGTERM); }

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

bool HandledBy(int signal, void (*handler)(int)) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == handler;
}

}  // namespace

void TakeClosingSignals() {
  for (int signal : kClosingSignals) Handle(signal, NoteClose);
}

void EndOnClosingSignals() {
  for (int signal : kClosingSignals) Handle(signal, SIG_DFL);
  if (gCloseNoted) std::raise(SIGTERM);
}

bool StartWithClosingSignals(const std::function<bool()>& start) {
  // Held back while SDL starts: one that comes meanwhile waits for the handler that is there after it.
  sigset_t closing;
  sigset_t before;
  sigemptyset(&closing);
  for (int signal : kClosingSignals) sigaddset(&closing, signal);
  pthread_sigmask(SIG_BLOCK, &closing, &before);
  // SDL takes a signal as its own only where no handler is set.
  Handle(SIGTERM, SIG_DFL);
  Handle(SIGINT, SIG_DFL);
  const bool started = start();
  const bool sdlCloses = !HandledBy(SIGTERM, SIG_DFL);
  for (int signal : {SIGTERM, SIGINT}) {
    if (HandledBy(signal, SIG_DFL)) Handle(signal, NoteClose);
  }
  Handle(SIGHUP, sdlCloses ? HangUp : NoteClose);
  if (sdlCloses && gCloseNoted) std::raise(SIGTERM);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

}  // namespace kit
