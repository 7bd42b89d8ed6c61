#include "programs/replay/script_writer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "kit/warn.h"
#include "programs/replay/script_reader.h"

namespace replay {

std::string LineText(const kit::ScriptLine& line) {
  switch (line.kind) {
    case kit::ScriptLine::Kind::Close:
      return line.milliseconds < 0 ? "close" : "close +" + std::to_string(line.milliseconds);
    case kit::ScriptLine::Kind::Inactive:
      return "inactive " + std::to_string(line.milliseconds);
    case kit::ScriptLine::Kind::Keys:
      break;
  }
  std::string text = std::to_string(line.frames) + " ";
  if (line.keys.empty()) return text + "-";
  for (size_t i = 0; i < line.keys.size(); ++i) {
    if (i > 0) text += ',';
    const std::string_view name = KeyNameOfCode(line.keys[i]);
    text += name.empty() ? std::to_string(line.keys[i]) : std::string(name);
  }
  return text;
}

std::string LabelLines(const kit::LabelStyle& labels) {
  return "lang " + std::string(kit::LanguageName(labels.language)) + "\n" +
         (labels.outline ? "outline\n" : "");
}

bool ScriptWriter::WriteHeader(const std::string& program, int64_t epoch, const kit::LabelStyle& labels) {
  const auto seconds = static_cast<std::time_t>(epoch);
  std::tm utc{};
  char date[32] = "?";
  if (gmtime_r(&seconds, &utc) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
  failed_ = !file_.Write(std::string("# ") + program + ", recorded " + date + "\nepoch " +
                         std::to_string(epoch) + "\n" + LabelLines(labels));
  return !failed_;
}

void ScriptWriter::Take(const kit::ScriptLine& line) {
  if (failed_) return;
  if (line.kind == kit::ScriptLine::Kind::Keys) {
    if (frames_ > 0 && line.keys == keys_) {
      frames_ += line.frames;
    } else {
      WriteRun();
      keys_ = line.keys;
      frames_ = line.frames;
    }
    // The run in progress is counted as it grows, so the recording ends at the limit, not at the next key.
    Fits({kit::ScriptLine::Kind::Keys, frames_, {}, -1});
    return;
  }
  WriteRun();
  if (Fits(line)) {
    ticks_ += LineTicks(line);
    Write(LineText(line) + "\n");
  }
}

void ScriptWriter::Finish() { WriteRun(); }

void ScriptWriter::FinishAtOnce() noexcept {
  if (failed_ || frames_ == 0) return;
  // At most 256 codes of at most 5 characters and a comma each, after a count of at most 19 digits.
  char line[2048];
  int length = std::snprintf(line, sizeof line, "%lld ", static_cast<long long>(frames_));
  if (keys_.empty()) line[length++] = '-';
  for (size_t i = 0; i < keys_.size() && length < 2000; ++i) {
    const std::string_view name = KeyNameOfCode(keys_[i]);
    const char* comma = i > 0 ? "," : "";
    length += name.empty() ? std::snprintf(line + length, 16, "%s%d", comma, keys_[i])
                           : std::snprintf(line + length, 16, "%s%.*s", comma, static_cast<int>(name.size()),
                                           name.data());
  }
  line[length++] = '\n';
  frames_ = 0;
  const int64_t whole = file_.Size();
  if (!file_.Write(line, static_cast<size_t>(length))) file_.CutBack(whole);
}

void ScriptWriter::WriteRun() {
  if (frames_ == 0) return;
  kit::ScriptLine run;
  run.frames = frames_;
  run.keys = keys_;
  // Made before the run is let go: should memory run out here, FinishAtOnce still has it to write.
  const std::string line = LineText(run) + "\n";
  const int64_t frames = frames_;
  frames_ = 0;
  ticks_ += LineTicks(run);
  Write(line, frames, KeySet(keys_));
}

int ScriptWriter::KeySet(const std::vector<int>& keys) {
  const auto [found, added] = keySetIndex_.emplace(keys, static_cast<int>(keySets_.size()));
  if (added) keySets_.push_back(keys);
  return found->second;
}

bool ScriptWriter::CutBack(int64_t from, int64_t to) {
  if (failed_ || !CanCutBack()) return false;
  // The first line written that does not lie wholly before the cut.
  size_t cut = 0;
  while (cut < written_.size()) {
    const Written& line = written_[cut];
    const int64_t end = cut + 1 < written_.size() ? written_[cut + 1].framesBefore : framesWritten_;
    if (line.framesBefore >= to || (line.keys >= 0 && end > to)) break;
    ++cut;
  }
  if (cut == written_.size()) {
    // The cut falls in the run in progress, or after it.
    frames_ = std::clamp<int64_t>(to - framesWritten_, 0, frames_);
  } else {
    const Written line = written_[cut];
    if (file_.Regular() && !file_.CutBack(line.start)) return false;
    written_.resize(cut);
    ticks_ = cut > 0 ? written_[cut - 1].ticksAfter : 0;
    framesWritten_ = line.framesBefore;
    frames_ = 0;
    if (line.keys >= 0 && line.framesBefore < to) {
      // The run that spans the cut, shorter.
      keys_ = keySets_[static_cast<size_t>(line.keys)];
      frames_ = to - line.framesBefore;
    }
  }
  WriteRun();
  Write("# rewound from frame " + std::to_string(from) + " to frame " + std::to_string(to) + "\n");
  return !failed_;
}

bool ScriptWriter::Fits(const kit::ScriptLine& line) {
  if (failed_) return false;
  const int64_t left = kMaxScriptTicks - ticks_;
  if (LineTicks(line) <= left) return true;
  // The frames of the run in progress that fit, then the close: a close after a frame takes no time,
  // and one in a wait is moved up to the limit.
  kit::ScriptLine close{kit::ScriptLine::Kind::Close, 0, {}, -1};
  if (line.kind == kit::ScriptLine::Kind::Keys) {
    frames_ = left / kit::kTicksPerFrame;
  } else {
    WriteRun();
    if (line.kind == kit::ScriptLine::Kind::Close) {
      close.milliseconds = (kMaxScriptTicks - ticks_) * 1000 / kit::kTicksPerSecond;
    }
  }
  WriteRun();
  Write(LineText(close) + "\n");
  if (failed_) return false;
  failed_ = true;
  std::cerr << "yokero: "
            << kit::Printable("the recording " + file_.Path() + " ends here, at " +
                              std::to_string(kMaxScriptHours) +
                              " hours of game time, the most a script may run")
            << "; the game goes on unrecorded\n";
  return false;
}

void ScriptWriter::Write(const std::string& line, int64_t frames, int keys) {
  if (failed_) return;
  const int64_t whole = file_.Size();
  if (file_.Write(line)) {
    written_.push_back({whole, framesWritten_, ticks_, keys});
    framesWritten_ += frames;
    return;
  }
  failed_ = true;
  const bool cut = file_.CutBack(whole);
  std::cerr << "yokero: "
            << kit::Printable("cannot write the recording " + file_.Path() + ": " + file_.Reason())
            << (cut ? "; it ends with its last whole line, and" : ";") << " the game goes on unrecorded\n";
}

}  // namespace replay
