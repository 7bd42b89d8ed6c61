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
// A game that may be rewound keeps the length of each frame's object (KeepFrameStarts: 4 bytes a frame,
// about 850 KB an hour), so that the trace can be cut back to a frame as the game starts again from it.
#pragma once

#include <cstdint>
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
  // Remembers the length of each frame's object from now on, for CutBack. Call before the first.
  void KeepFrameStarts() { keepStarts_ = true; }
  // The game was rewound to frame `frame` and starts again: the objects of that frame and after it are
  // dropped, and those before it, which the game plays again the same, are not written again. Returns the
  // bytes of the trace that stay (the caller cuts the file there, after what is buffered has reached it).
  int64_t CutBack(int64_t frame);

  void OnFrameProtocol(Screen screen, const GameState& state) override;
  void OnFrameProtocolDone(bool passed, const KeySnapshot& keys) override;
  void OnTablesLoaded(const PictureTable& pictures, const SoundTable& sounds) override;
  void OnCall(const kit::KitCall& call);

 private:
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
  int64_t pendingFrame_ = 0;        // the frame of the object begun
  int64_t written_ = 0;             // bytes put into the stream, the first byte's included
  bool keepStarts_ = false;
  std::vector<uint32_t> objectBytes_;  // each frame's object, by frame, once written
  int64_t writtenBelow_ = 0;           // frames before this one were written before a rewind
};

// `text` as a JSON string: quotes, backslash and control characters escaped, all else (UTF-8) as is.
std::string JsonString(const std::string& text);

}  // namespace replay
