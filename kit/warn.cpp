#include "kit/warn.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace kit {
namespace {
std::mutex gMutex;
std::set<std::string> gReported;
}  // namespace

void WarnOnce(const std::string& cause, const std::string& message) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gReported.insert(cause).second) return;
  std::fprintf(stderr, "yokero: %s\n", message.c_str());
  std::fflush(stderr);
}

void ResetWarnings() {
  std::lock_guard<std::mutex> lock(gMutex);
  gReported.clear();
}

}  // namespace kit
