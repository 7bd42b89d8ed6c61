// Loaded into a program by the tests (LD_PRELOAD): after NEWS_BEFORE_MEMORY_RUNS_OUT allocations through
// operator new, every later one finds the memory gone, as on a machine whose memory has run out. What
// follows is what the standard library's own operator new does when malloc fails: the program's new
// handler is called for as long as it returns, and without one std::bad_alloc is thrown.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

long NewsBefore() {
  static const long news = [] {
    const char* value = std::getenv("NEWS_BEFORE_MEMORY_RUNS_OUT");
    return value ? std::atol(value) : -1;
  }();
  return news;
}

std::atomic<long> gNews{0};

}  // namespace

void* operator new(std::size_t size) {
  const long before = NewsBefore();
  if (before < 0 || gNews.fetch_add(1) < before) {
    if (void* memory = std::malloc(size > 0 ? size : 1)) return memory;
  }
  for (;;) {
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(size, std::nothrow);
}
