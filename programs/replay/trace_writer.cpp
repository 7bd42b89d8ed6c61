/*
 * Turns the game's frame callbacks and the kit's calls into JSON lines. An evaluation's object is
 * built in two halves as it begins, with a gap for the keys, and WritePending joins them once the
 * keys are known or the evaluation is given up. Kit calls gather in calls_ until the next object
 * takes them. Put counts the bytes it sends, and CutBack subtracts from that count to find where
 * the trace should end.
 */
#include "programs/replay/trace_writer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kit/kit.h"

namespace replay {
namespace {

const char* ScreenName(Screen screen) {
  switch (screen) {
    case Screen::Cycle:
      return "cycle";
    case Screen::Title:
      return "title";
    case Screen::Play:
      return "play";
    case Screen::GameOver:
      return "gameover";
    case Screen::Ending:
      return "ending";
  }
  return "?";
}

// A missing argument, or one of another type, reads as 0; Text gives an empty string in the same
// cases.
int64_t Int(const kit::KitCall& call, size_t i) {
  if (i < call.args.size()) {
    if (const auto* v = std::get_if<int64_t>(&call.args[i])) return *v;
  }
  return 0;
}

std::string Text(const kit::KitCall& call, size_t i) {
  if (i < call.args.size()) {
    if (const auto* v = std::get_if<std::string>(&call.args[i])) return *v;
  }
  return {};
}

}  // namespace

std::string JsonString(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

void TraceWriter::WriteFirstByte() {
  out_ << '{';
  out_.flush();
  firstByteWritten_ = true;
  ++written_;
}

void TraceWriter::Put(const std::string& line) {
  // The "{" already sent was counted by WriteFirstByte: a first line of 40 bytes adds 39 here, and
  // written_ is 40 all the same.
  const std::string_view part = firstByteWritten_ ? std::string_view(line).substr(1) : std::string_view(line);
  out_ << part;
  written_ += static_cast<int64_t>(part.size());
  firstByteWritten_ = false;
}

int64_t TraceWriter::CutBack(int64_t frame) {
  pending_ = false;
  inProtocol_ = false;
  calls_.clear();
  // Numbering starts over because the game replays from its first frame; writtenBelow_ then makes
  // WritePending drop the frames already in the trace.
  frame_ = 0;
  // A negative frame keeps nothing, and one past the last object keeps them all. With objects of
  // 100, 120 and 90 bytes, CutBack(1) takes off 210 and returns 100.
  const size_t kept = std::min(objectBytes_.size(), static_cast<size_t>(std::max<int64_t>(frame, 0)));
  for (size_t i = kept; i < objectBytes_.size(); ++i) written_ -= objectBytes_[i];
  objectBytes_.resize(kept);
  writtenBelow_ = static_cast<int64_t>(kept);
  return written_;
}

void TraceWriter::Attach() {
  SetGameObserver(this);
  kit::SetCallObserver([this](const kit::KitCall& call) { OnCall(call); });
}

void TraceWriter::Detach() {
  SetGameObserver(nullptr);
  kit::SetCallObserver(nullptr);
}

void TraceWriter::OnTablesLoaded(const PictureTable& pictures, const SoundTable& sounds) {
  pictures_ = pictures;
  sounds_ = sounds;
  tablesKnown_ = true;
}

void TraceWriter::OnFrameProtocol(Screen screen, const GameState& state) {
  // An evaluation that never reported its end is written with no keys, before pendingFrame_ moves
  // on to the new one.
  if (pending_) WritePending({});
  pendingFrame_ = frame_;
  std::string head = "{\"frame\":" + std::to_string(frame_++) + ",\"screen\":\"" + ScreenName(screen) +
                     "\",\"t\":" + std::to_string(GameTime()) + ",\"keys\":[";
  std::string tail = "],\"state\":{";
  bool first = true;
  ForEachField(state, [&](const char* name, int64_t value) {
    if (!first) tail += ',';
    first = false;
    tail += '"';
    tail += name;
    tail += "\":";
    tail += std::to_string(value);
  });
  tail += "},\"calls\":[";
  // This empties calls_, so what is called during this evaluation goes into the next object.
  AppendCalls(tail);
  tail += "]}\n";
  pendingHead_ = std::move(head);
  pendingTail_ = std::move(tail);
  pending_ = true;
  inProtocol_ = true;
}

void TraceWriter::OnFrameProtocolDone(bool passed, const KeySnapshot& keys) {
  inProtocol_ = false;
  std::vector<int> down;
  if (passed) {
    for (int code = 0; code < static_cast<int>(keys.size()); ++code) {
      if (keys[static_cast<size_t>(code)] != 0) down.push_back(code);
    }
  }
  if (pending_) WritePending(down);
}

void TraceWriter::WritePending(const std::vector<int>& keys) {
  std::string line = std::move(pendingHead_);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) line += ',';
    line += std::to_string(keys[i]);
  }
  line += pendingTail_;
  pending_ = false;
  // A rewound game plays its frames before the cut again, the same: they are in the trace already.
  if (pendingFrame_ < writtenBelow_) return;
  // The full length, "{" included, even if that byte went out earlier. Frames arrive in order, so
  // the index here is the frame number.
  if (keepStarts_) objectBytes_.push_back(static_cast<uint32_t>(line.size()));
  Put(line);
}

void TraceWriter::OnCall(const kit::KitCall& call) {
  if (call.op == kit::KitOp::ClearFrame && inProtocol_) return;  // the Frame protocol's own clear
  std::string json = "[" + JsonString(kit::OpName(call.op));
  auto number = [&json](int64_t v) { json += "," + std::to_string(v); };
  switch (call.op) {
    case kit::KitOp::DrawPicture:
      number(Int(call, 0));
      number(Int(call, 1));
      number(PictureSlot(Int(call, 2)));
      break;
    case kit::KitOp::DrawLabel:
      number(Int(call, 0));
      number(Int(call, 1));
      json += "," + JsonString(Text(call, 2));
      number(Int(call, 3));
      break;
    case kit::KitOp::PlaySoundClip:
    case kit::KitOp::StopSoundClip:
      json += "," + ClipJson(Int(call, 0));
      if (call.op == kit::KitOp::PlaySoundClip) number(Int(call, 1));
      break;
    case kit::KitOp::PlaySoundFileOnce:
      json += "," + JsonString(Text(call, 0));
      number(Int(call, 1));
      break;
    case kit::KitOp::Sleep:
      number(Int(call, 0));
      break;
    case kit::KitOp::ClearFrame:
    case kit::KitOp::KitEnd:
      break;
  }
  json += ']';
  calls_.push_back(std::move(json));
}

// A picture handle as its Picture table slot, or as it is when the table does not hold it.
int64_t TraceWriter::PictureSlot(int64_t handle) const {
  for (size_t i = 0; tablesKnown_ && i < pictures_.size(); ++i) {
    // Failed loads leave negative entries in the table; without the first test a handle of -1
    // would match one of them.
    if (pictures_[i] >= 0 && pictures_[i] == handle) return static_cast<int64_t>(i);
  }
  return handle;
}

// A clip handle as its clip's name, or as its number when the table does not hold it.
std::string TraceWriter::ClipJson(int64_t handle) const {
  std::string name;
  for (int i = 0; tablesKnown_ && i < kSoundCount; ++i) {
    if (ClipHandle(sounds_, i) >= 0 && ClipHandle(sounds_, i) == handle) name = ClipName(i);
  }
  // A name goes out quoted and an unknown handle as a bare number, so a reader can tell them
  // apart.
  return name.empty() ? std::to_string(handle) : JsonString(name);
}

void TraceWriter::AppendCalls(std::string& line) {
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (i > 0) line += ',';
    line += calls_[i];
  }
  calls_.clear();
}

void TraceWriter::FinishAtOnce(int exitCode) noexcept {
  // The fixed text takes 21 characters and a 32-bit int at most 11, so 64 bytes hold the line with
  // its terminator.
  char line[64];
  std::snprintf(line, sizeof line, "{\"exit\":%d,\"calls\":[]}\n", exitCode);
  out_ << (firstByteWritten_ ? line + 1 : line);
  firstByteWritten_ = false;
  out_.flush();
}

void TraceWriter::Finish(int exitCode) {
  // The open evaluation must go out before the exit object, which holds only the calls made since
  // that evaluation began.
  if (pending_) WritePending({});
  std::string line = "{\"exit\":" + std::to_string(exitCode) + ",\"calls\":[";
  AppendCalls(line);
  line += "]}\n";
  Put(line);
  out_.flush();
}

}  // namespace replay
