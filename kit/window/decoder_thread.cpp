#include "kit/window/decoder_thread.h"

#include <chrono>
#include <system_error>

#include "kit/sound/mixer.h"

namespace kit {
namespace {
// A voice's ring holds half a second, so a look every 10 ms keeps it nearly full; a new play starts
// from the clip's head in memory, which gives the decoder half a second to catch up.
constexpr auto kRefillPeriod = std::chrono::milliseconds(10);
}  // namespace

bool DecoderThread::Start(Mixer& mixer) {
  Stop();
  stopping_ = false;
  try {
    thread_ = std::thread([this, &mixer] { Run(mixer); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void DecoderThread::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void DecoderThread::Run(Mixer& mixer) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    mixer.Refill();
    lock.lock();
    wake_.wait_for(lock, kRefillPeriod, [this] { return stopping_; });
  }
}

}  // namespace kit
