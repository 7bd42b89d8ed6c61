// Writes what a headless run of the game did as JSON Lines: one object per evaluation of the Frame
// protocol, successful or failing, then one for the end of the process.
//
//   {"frame":n,"screen":"cycle"|"title"|"play"|"gameover"|"ending","t":t,"keys":[...],
//    "state":{every GameState field},"calls":[[op,args...],...]}
//   {"exit":code,"calls":[...]}
//
// An object describes its evaluation as it began (`t` is the virtual time then, `state` the fields
// then) and holds the kit calls made since the previous object; `keys` are the codes that evaluation
// reads, ascending, and [] when it fails. Picture handles are written as Picture table slots and clip
// handles as clip names; a handle the tables do not hold (a failed load's -1) is written as it is.
//
// The trace follows the frames played from the start once. A seek back starts the game again (its tables
// are loaded a second time): the frames before the one sought are the same as before, so they are only
// counted, and as the frame sought begins, what was written is cut back to its object, from where the
// trace goes on. The trace of a run with seeks back is thus the trace of playing straight to its end.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/shell/game_observer.h"
#include "kit/call_log.h"

namespace replay {

class TraceWriter final : public GameObserver {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  // Writes the trace's first byte at once, the "{" that every trace begins with, and flushes it, so that a
  // trace that cannot be written is found before the game starts. The first object leaves it out.
  void WriteFirstByte();
  // Watches the game and the kit from the next RunGame on; Detach stops both.
  void Attach();
  void Detach();
  // Writes the final object. Call once, after the run, with its exit code.
  void Finish(int exitCode);
  // When the program must end at once (out of memory): the final object with `exitCode` and no calls,
  // after the objects written so far (the evaluation in progress is left out), allocating nothing.
  void FinishAtOnce(int exitCode) noexcept;

  void OnFrameProtocol(Screen screen, const GameState& state) override;
  void OnFrameProtocolDone(bool passed, const KeySnapshot& keys) override;
  void OnTablesLoaded(const PictureTable& pictures, const SoundTable& sounds) override;
  void OnCall(const kit::KitCall& call);
  // How what was written is cut back to `size` bytes after a seek back (a regular file's end); without
  // it, or when it fails, nothing is cut. False: it could not be.
  void OnCutBack(std::function<bool(int64_t size)> cutBack) { cutBack_ = std::move(cutBack); }

 private:
  void EndReplay();
  void WritePending(const std::vector<int>& keys);
  int64_t PictureSlot(int64_t handle) const;
  std::string ClipJson(int64_t handle) const;
  void AppendCalls(std::string& line);
  void Put(const std::string& line);

  std::ostream& out_;
  bool firstByteWritten_ = false;  // the next object's "{" is out already
  PictureTable pictures_{};
  SoundTable sounds_;
  bool tablesKnown_ = false;
  int64_t frame_ = 0;
  bool inProtocol_ = false;         // between an evaluation's start and its end: its ClearFrame is not listed
  bool pending_ = false;            // an evaluation has begun whose object is not written yet
  std::string pendingHead_;         // that object up to "keys"
  std::string pendingTail_;         // ... and from "state" on
  std::vector<std::string> calls_;  // since the previous object, each already written as JSON
  std::function<bool(int64_t)> cutBack_;
  bool replaying_ = false;  // the game started again: its frames are counted, not written, to the one sought
  int64_t replayed_ = 0;    // the bytes of the objects counted so
};

// `text` as a JSON string: quotes, backslash and control characters escaped, all else (UTF-8) as is.
std::string JsonString(const std::string& text);

}  // namespace replay
