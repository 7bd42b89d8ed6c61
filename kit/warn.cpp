#include "kit/warn.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace kit {
namespace {
std::mutex gMutex;
std::map<std::string, std::string> gReported;  // cause -> the line as written
std::vector<FailedLoad> gFailedLoads;
bool gStartUpDone = false;
std::function<void()> gTold;

// The length of the well-formed UTF-8 sequence at the start of `s` (its code point in `point`), or 0
// when the first byte begins none: a stray continuation byte, an overlong form, a surrogate, a sequence
// cut short or a code point past U+10FFFF.
size_t DecodeOne(std::string_view s, char32_t& point) {
  const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

// Characters a terminal shows as nothing, or uses to reorder or hide what follows.
bool Invisible(char32_t point) {
  return (point >= 0x80 && point <= 0x9F) || point == 0x061C || (point >= 0x200B && point <= 0x200F) ||
         (point >= 0x2028 && point <= 0x202E) || (point >= 0x2060 && point <= 0x206F) || point == 0xFEFF ||
         (point >= 0xFFF9 && point <= 0xFFFB);
}

}  // namespace

void WarnOnce(const std::string& cause, const std::string& message) {
  std::lock_guard<std::mutex> lock(gMutex);
  const std::string line = Printable(message);
  if (!gReported.emplace(cause, line).second) return;
  std::fprintf(stderr, "yokero: %s\n", line.c_str());
  std::fflush(stderr);
}

void ResetWarnings() {
  std::lock_guard<std::mutex> lock(gMutex);
  gReported.clear();
  gFailedLoads.clear();
  gStartUpDone = false;
}

void NoteFailedLoad(const std::string& path, const std::string& reason) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gStartUpDone) return;
  for (const FailedLoad& noted : gFailedLoads) {
    if (noted.path == path) return;
  }
  gFailedLoads.push_back({Printable(path), Printable(reason)});
}

std::vector<FailedLoad> FailedLoads() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFailedLoads;
}

void WhenStartUpLoaded(std::function<void()> told) {
  std::lock_guard<std::mutex> lock(gMutex);
  gTold = std::move(told);
}

void StartUpLoadsDone() {
  std::function<void()> told;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gStartUpDone) return;
    told = gTold;
  }
  // The one told may still check files of its own, which count as start-up's.
  if (told) told();
  std::lock_guard<std::mutex> lock(gMutex);
  gStartUpDone = true;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escaped[16];
  while (!text.empty()) {
    char32_t point = 0;
    size_t length = DecodeOne(text, point);
    if (length == 0 || point < 0x20 || point == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[0]));
      out += escaped;
      length = 1;
    } else if (Invisible(point)) {
      std::snprintf(escaped, sizeof escaped, "\\u{%04x}", static_cast<unsigned>(point));
      out += escaped;
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string Quoted(std::string_view word) {
  size_t end = 0;
  size_t characters = 0;
  while (end < word.size() && characters < kQuotedLength) {
    char32_t point = 0;
    const size_t length = DecodeOne(word.substr(end), point);
    end += length == 0 ? 1 : length;
    ++characters;
  }
  return "\"" + Printable(word.substr(0, end)) + (end < word.size() ? "…" : "") + "\"";
}

std::string WarningFor(const std::string& cause) {
  std::lock_guard<std::mutex> lock(gMutex);
  const auto it = gReported.find(cause);
  return it == gReported.end() ? "" : it->second;
}

}  // namespace kit
