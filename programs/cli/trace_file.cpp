#include "programs/cli/trace_file.h"

#include "programs/cli/outputs.h"

namespace cli {
namespace {

constexpr size_t kTraceBuffer = size_t{1} << 20;

}  // namespace

TraceFile::TraceFile(replay::OutputFile& file)
    : file_(file), buffer_(file, kTraceBuffer), stream_(&buffer_), writer_(stream_) {
  // A seek back cuts the trace back to the frame sought (a regular file only: a pipe keeps what it took).
  writer_.OnCutBack([this](int64_t size) { return buffer_.CutBack(size); });
}

bool TraceFile::Start() {
  if (!file_.Start()) return false;
  writer_.WriteFirstByte();
  return !file_.Failed();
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
