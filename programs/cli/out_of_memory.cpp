/*
 * The handler for failed allocations never returns: it runs the registered last words, writes one
 * line straight to stderr and leaves by _exit, so no destructors or atexit handlers run.
 */
#include "programs/cli/out_of_memory.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>

namespace cli {
namespace {

const char* gLine = "out of memory\n";
int gCode = 2;
std::atomic<void (*)(void*, int)> gLastWords{nullptr};
std::atomic<void*> gContext{nullptr};

void OutOfMemory() {
  static std::atomic<bool> ending{false};
  thread_local bool writing = false;
  if (writing) _exit(gCode);  // the last words ran out themselves: they allocate nothing, but be sure
  // Returning would make operator new try again, so later threads sleep until the first ends the
  // process.
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  writing = true;
  if (void (*write)(void*, int) = gLastWords.load()) write(gContext.load(), gCode);
  const ssize_t written = ::write(STDERR_FILENO, gLine, std::strlen(gLine));
  (void)written;
  _exit(gCode);
}

}  // namespace

void EndWhenMemoryRunsOut(const char* line, int code) {
  gLine = line;
  gCode = code;
  std::set_new_handler(&OutOfMemory);
}

void SetLastWords(void (*write)(void* context, int code), void* context) {
  // Context first: a thread that sees the new function also sees its context.
  gContext = context;
  gLastWords = write;
}

}  // namespace cli
