// A thread that keeps the mixer's long clips decoded ahead of need, beside an audio device whose own
// thread then only mixes. A build without threads does without it and calls Mixer::Refill from its
// own loop, as the headless backend does between two pulls of the mixer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kit {

class Mixer;

class DecoderThread {
 public:
  DecoderThread() = default;
  DecoderThread(const DecoderThread&) = delete;
  DecoderThread& operator=(const DecoderThread&) = delete;
  ~DecoderThread() { Stop(); }

  // False when no thread can be started (the system refuses one, or the build has none): the caller
  // then refills the mixer itself.
  bool Start(Mixer& mixer);
  void Stop();

 private:
  void Run(Mixer& mixer);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace kit
