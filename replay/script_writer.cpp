/*
 * Take gathers equal key snapshots into one pending run, held in keys_ and frames_, where frames_
 * == 0 means that none is pending. Different keys, a line of another kind or Finish push the run
 * through WriteRun, LineText and Write into the file. WriteHeader has to come before the first
 * Take, because the reader accepts an epoch only ahead of other lines.
 */
#include "replay/script_writer.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>

#include "replay/script_reader.h"

namespace replay {

std::string LineText(const kit::ScriptLine& line) {
  switch (line.kind) {
    case kit::ScriptLine::Kind::Close:
      // A negative delay means none was given: -1 yields "close", 0 yields "close +0".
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

bool ScriptWriter::WriteHeader(const std::string& program, int64_t epoch) {
  const auto seconds = static_cast<std::time_t>(epoch);
  std::tm utc{};
  char date[32] = "?";
  if (gmtime_r(&seconds, &utc) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
  const std::string header =
      "# " + program + ", recorded " + date + "\nepoch " + std::to_string(epoch) + "\n";
  return std::fputs(header.c_str(), file_) >= 0 && std::fflush(file_) == 0;
}

void ScriptWriter::Take(const kit::ScriptLine& line) {
  if (line.kind == kit::ScriptLine::Kind::Keys) {
    // The comparison includes key order, so {30,31} after {31,30} starts a new run.
    if (frames_ > 0 && line.keys == keys_) {
      frames_ += line.frames;
      return;
    }
    WriteRun();
    keys_ = line.keys;
    frames_ = line.frames;
    return;
  }
  // The pending frames came before this line, so they must be written first to keep the replay's
  // order.
  WriteRun();
  Write(LineText(line));
}

void ScriptWriter::Finish() { WriteRun(); }

void ScriptWriter::WriteRun() {
  if (frames_ == 0) return;
  kit::ScriptLine run;
  run.frames = frames_;
  run.keys = keys_;
  frames_ = 0;
  Write(LineText(run));
}

void ScriptWriter::Write(const std::string& text) {
  // After one failed write later lines are dropped, so the error is reported once and the script
  // has no gap in its middle.
  if (failed_) return;
  const std::string line = text + "\n";
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    failed_ = true;
    std::cerr << "yokero: cannot write the recording " << name_ << ": " << std::strerror(errno)
              << "; the game goes on unrecorded\n";
  }
}

}  // namespace replay
