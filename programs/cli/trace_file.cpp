/*
 * Passes the trace from its writer through a stream and a 1 MiB buffer to the output file, which
 * has to be started before the first byte.
 */
#include "programs/cli/trace_file.h"

#include "programs/cli/outputs.h"

namespace cli {
namespace {

constexpr size_t kTraceBuffer = size_t{1} << 20;

}  // namespace

TraceFile::TraceFile(replay::OutputFile& file)
    : file_(file), buffer_(file, kTraceBuffer), stream_(&buffer_), writer_(stream_) {}

bool TraceFile::Start() {
  if (!file_.Start()) return false;
  writer_.WriteFirstByte();
  return !file_.Failed();
}

bool TraceFile::FollowRewinds() {
  // Refused only for an output that keeps its data without being a regular file.
  if (file_.Regular() || !file_.KeepsData()) {
    writer_.KeepFrameStarts();
    return true;
  }
  return false;
}

bool TraceFile::CutBack(int64_t frame) {
  const int64_t size = writer_.CutBack(frame);
  // The writer goes back in every case; only a regular file's bytes are cut to the size it
  // returns.
  return !file_.Regular() || buffer_.CutBack(size);
}

bool TraceFile::Finish(int exitCode, std::string& error) {
  writer_.Finish(exitCode);
  if (!file_.Close()) {
    error = Outputs::CannotWrite("the trace", file_) +
            (file_.Regular() ? "; it ends with its last whole line" : "");
    return false;
  }
  return true;
}

}  // namespace cli
