// F12: the frame the game last presented, as a PNG file in the user's pictures folder, written on a
// thread of its own so that the game never waits on the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kit {

// The user's pictures folder: XDG_PICTURES_DIR as $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs) names it, else ~/Pictures. Empty when no home is known. `variable` reads the
// environment (std::getenv). The file is read as every input is (asset_file.h): one that is there but
// cannot be read (a pipe, a device, larger than 1 MiB) leaves ~/Pictures, and `warning` says why.
std::string PicturesFolder(const std::function<const char*(const char*)>& variable,
                           std::string* warning = nullptr);

// Writes `argb` (width x height, 0xAARRGGBB) into `folder` as yokero-YYYY-MM-DD-HHMMSS.png by the local
// time `when` (yokero-...-2.png and on when that name is taken), making the folder when missing. The
// file's path, or empty with `error` set when it cannot be written.
std::string SaveScreenshot(const std::string& folder, const uint32_t* argb, int width, int height,
                           int64_t when, std::string& error);

// The frames F12 asked for, written one after another on the saver's own thread. At most kMostPending
// frames wait or are being written: a press beyond that is dropped, with one line for each run of
// dropped presses. What is pending when the saver ends is still written.
class FrameSaver {
 public:
  static constexpr int kMostPending = 4;  // 1.2 MB each

  struct Frame {
    int64_t number = 0;  // as yokero-sim numbers the frames it writes
    int64_t when = 0;    // the calendar second of the press, which names the file
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
  };
  // Writes one frame: its path, or empty with `error` set.
  using Save = std::function<std::string(const Frame& frame, std::string& error)>;
  // Says one line, without the "yokero: " before it: to stdout, or stderr for a `fault`.
  using Say = std::function<void(const std::string& line, bool fault)>;

  // By default a frame goes into PicturesFolder's folder through SaveScreenshot, and the lines to the
  // standard streams.
  FrameSaver();
  FrameSaver(Save save, Say say);
  FrameSaver(const FrameSaver&) = delete;
  FrameSaver& operator=(const FrameSaver&) = delete;
  ~FrameSaver() { Stop(); }

  // From now on, called on the saver's thread after each frame is written, with its path, or empty when
  // it could not be (the window shows it over the frame). Set before the first Take.
  void OnWritten(std::function<void(const std::string& path)> written) { written_ = std::move(written); }
  // Hands `frame` over to be written; false when it was dropped.
  bool Take(Frame frame);
  // Writes what is pending and ends the thread; a later Take starts it again.
  void Stop();

 private:
  void Run();

  Save save_;
  Say say_;
  std::function<void(const std::string& path)> written_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Frame> waiting_;
  int pending_ = 0;  // waiting or being written
  bool stopping_ = false;
  bool dropping_ = false;  // the last press was dropped
};

}  // namespace kit
