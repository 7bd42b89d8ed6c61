// Out of memory, on any thread, ends a program with one line ("yokero: out of memory") and its exit code
// instead of std::bad_alloc's abort, once its last words have written what must not be lost: the
// recording's run in progress and the trace's buffer, with the trace's final object. The last words
// allocate nothing; only the first thread to run out writes them, and another one waits for it to end the
// process.
#pragma once

namespace cli {

// From now on running out of memory writes `line` (with its newline) on stderr and ends with `code`.
void EndWhenMemoryRunsOut(const char* line, int code);
// What is written first, with the exit code: `write(context, code)`. Null for nothing.
void SetLastWords(void (*write)(void* context, int code), void* context);

}  // namespace cli
