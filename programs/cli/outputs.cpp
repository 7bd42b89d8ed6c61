#include "programs/cli/outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace cli {
namespace {

std::string Refusal(const std::string& what, const std::string& path, const std::string& why) {
  return "cannot write " + what + " " + path + ": " + why;
}

}  // namespace

void Outputs::KeepOff(const replay::FileIdentity& script, const std::string& path) {
  kept_.push_back({"the script", path, script});
}

void Outputs::KeepOff(const std::string& what, const std::string& path) {
  if (!path.empty()) keptByPath_.push_back({what, path, {}});
}

std::string Outputs::Clash(const replay::OutputFile& file) const {
  if (!file.KeepsData()) return "";
  for (const Kept& kept : kept_) {
    if (kept.identity == file.Identity()) return "it is " + kept.what + " " + kept.path;
  }
  // By device and inode as it is now, when the output has just been opened: an output that made the
  // file where it was missing is that file as well.
  for (const Kept& kept : keptByPath_) {
    struct stat st {};
    if (stat(kept.path.c_str(), &st) == 0 && replay::FileIdentity{st.st_dev, st.st_ino} == file.Identity()) {
      return "it is " + kept.what + " " + kept.path;
    }
  }
  return "";
}

replay::OutputFile* Outputs::Open(const std::string& what, const std::string& path, std::string& error) {
  std::optional<replay::OutputFile> file = OpenMore(what, path, error);
  if (!file) return nullptr;
  if (file->KeepsData()) kept_.push_back({what, path, file->Identity()});
  files_.push_back(std::move(*file));
  return &files_.back();
}

std::optional<replay::OutputFile> Outputs::OpenMore(const std::string& what, const std::string& path,
                                                    std::string& error) {
  std::string why;
  std::optional<replay::OutputFile> file = replay::OutputFile::Open(path, &why);
  // Refused as the script or another output before the lock is tried, which another output of this very
  // run would hold.
  if (file) why = Clash(*file);
  if (file && why.empty()) file->Lock(&why);
  if (!why.empty()) {
    // What this open made is removed again; a file that was there is as it was.
    if (file) file->Discard();
    error = Refusal(what, path, why);
    return std::nullopt;
  }
  return file;
}

bool Outputs::MakeFolder(const std::string& what, const std::string& path, std::string& error) {
  if (mkdir(path.c_str(), 0777) == 0) {
    madeFolders_.push_back(path);
    return true;
  }
  struct stat st {};
  const int code = errno;
  if (code == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  error = "cannot make " + what + " " + path + ": " +
          (code == EEXIST ? "it is not a folder" : std::strerror(code));
  return false;
}

void Outputs::Discard() {
  for (replay::OutputFile& file : files_) file.Discard();
  for (const std::string& folder : madeFolders_) rmdir(folder.c_str());
  madeFolders_.clear();
}

std::string Outputs::CannotWrite(const std::string& what, const replay::OutputFile& file) {
  return Refusal(what, file.Path(), file.Reason());
}

}  // namespace cli
