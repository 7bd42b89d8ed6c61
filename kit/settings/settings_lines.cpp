/*
 * Turns the settings text into values, and values back into text without losing what the player
 * wrote. Both directions cut the text into lines and tell keys and sections apart with the same
 * helpers, so they agree on where the part before the first section ends. Reading fills a copy of
 * the caller's settings and hands it over at the end, with bad lines turned into phrases; writing
 * walks the old lines, puts in the window's own and copies the rest. The lines are views into the
 * caller's text, which must stay unchanged meanwhile.
 */
#include "kit/settings/settings_lines.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "kit/kit.h"
#include "kit/warn.h"

namespace kit {
namespace {

constexpr int kLargestSide = 16384;
constexpr const char* kFirstComment =
    "# Yokero's settings. The game keeps width, height and fullscreen as the window was left;\n"
    "# the other lines are yours (lang=ja|en, outline=0|1, volume=0..100, a [keys] section: yokero "
    "--help).\n";

// Dropping '\r' lets a file with Windows line ends read like any other.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ReadNumber(std::string_view text, int lowest, int highest, int& value) {
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be the number: "80%" stops at the '%' and is refused, as are empty text
  // and a number too large for int. `value` is then left as it was.
  if (error != std::errc() || end != text.data() + text.size() || v < lowest || v > highest) return false;
  value = v;
  return true;
}

// The lines of `text`, without their newlines; a last line without one counts as well.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // A newline at the very end starts no further line: "a\nb\n" gives two lines, while a blank
    // line between others counts, which keeps line numbers right.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// A [section] line's name, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  // The length test comes first because a lone "[" would otherwise pass, or an empty line be asked
  // for its front.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
}

// The key of a key=value line, or empty.
std::string_view KeyOf(std::string_view line) {
  // The first '=' divides the line, so a value may hold more of them. A line such as "=5" has an
  // empty key too, just like one without '='.
  const size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
}

// Takes one key=value line of the part before any section; empty when it was good, else what is wrong.
std::string TakeLine(std::string_view key, std::string_view value, PlayerSettings& read, bool& sawWidth,
                     bool& sawHeight) {
  if (key == "width" || key == "height") {
    const bool width = key == "width";
    // The window is never smaller than the frame.
    const int smallest = width ? kFrameWidth : kFrameHeight;
    // A refused number leaves its flag unset, so the other side alone later counts as half a size.
    if (!ReadNumber(value, smallest, kLargestSide, width ? read.width : read.height)) {
      return std::string(key) + " must be a whole number from " + std::to_string(smallest) + " to " +
             std::to_string(kLargestSide);
    }
    (width ? sawWidth : sawHeight) = true;
    return "";
  }
  if (key == "fullscreen" || key == "outline") {
    int on = 0;
    if (!ReadNumber(value, 0, 1, on)) return std::string(key) + " must be 0 or 1";
    (key == "fullscreen" ? read.fullscreen : read.outline) = on == 1;
    return "";
  }
  if (key == "lang") {
    // Unlike a refused number, an unknown name also clears a language that an earlier line set.
    read.language = LanguageNamed(value);
    return read.language ? "" : "lang must be ja or en";
  }
  if (key == "volume")
    return ReadNumber(value, 0, 100, read.volume) ? "" : "volume must be a whole number from 0 to 100";
  return "has an unknown key " + Quoted(key);
}

}  // namespace

void ReadSettingsText(std::string_view text, PlayerSettings& settings, std::vector<std::string>& problems) {
  PlayerSettings read = settings;
  bool sawWidth = false;
  bool sawHeight = false;
  enum class Part { kTop, kKeys, kUnknown } part = Part::kTop;
  // Every bad line is counted; the first kMostProblems are named.
  std::vector<std::string> named;
  size_t bad = 0;
  const auto complain = [&](int number, const std::string& what) {
    // `bad` goes on counting past the limit, since the closing phrase is worked out from it.
    if (++bad <= kMostProblems) named.push_back("line " + std::to_string(number) + " " + what);
  };
  const std::vector<std::string_view> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string_view line = Trim(lines[i]);
    if (line.empty() || line.front() == '#') continue;
    if (const auto section = SectionOf(line)) {
      part = *section == "keys" ? Part::kKeys : Part::kUnknown;
      if (part == Part::kUnknown)
        complain(number, "starts an unknown section [" + std::string(*section) + "]");
      continue;
    }
    // The section's heading was already reported, so its lines add no problems of their own.
    if (part == Part::kUnknown) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      complain(number, "is not key=value");
      continue;
    }
    const std::string_view value = Trim(line.substr(equals + 1));
    const std::string wrong = part == Part::kKeys ? read.keys.Bind(KeyOf(line), value)
                                                  : TakeLine(KeyOf(line), value, read, sawWidth, sawHeight);
    if (!wrong.empty()) complain(number, part == Part::kKeys ? "in [keys]: " + wrong : wrong);
  }
  // With 12 bad lines, ten are named and the last phrase says "and 2 more lines it cannot read".
  if (bad > kMostProblems) {
    const size_t rest = bad - kMostProblems;
    named.push_back("and " + std::to_string(rest) + (rest == 1 ? " more line" : " more lines") +
                    " it cannot read");
  }
  problems.insert(problems.end(), named.begin(), named.end());
  // A size is a pair: half of one is no size at all.
  if (sawWidth != sawHeight) {
    problems.push_back(sawWidth ? "it has a width without a height" : "it has a height without a width");
    // For width=5 and height=960 the width is refused, so the height just read is given up as well
    // and both sides return to the caller's values.
    read.width = settings.width;
    read.height = settings.height;
  }
  settings = read;
}

std::string WithWindowLines(std::string_view text, const PlayerSettings& settings) {
  // With no known size the width and height texts stay empty: such lines already in the file are
  // dropped, and none are added.
  const bool sized = settings.width > 0 && settings.height > 0;
  struct Owned {
    std::string_view key;
    std::string line;
    bool written = false;
  };
  std::array<Owned, 3> owned = {{
      {"width", sized ? "width=" + std::to_string(settings.width) : ""},
      {"height", sized ? "height=" + std::to_string(settings.height) : ""},
      {"fullscreen", std::string("fullscreen=") + (settings.fullscreen ? "1" : "0")},
  }};
  const std::vector<std::string_view> lines = Lines(text);
  std::vector<std::string> out;
  size_t topEnd = 0;  // where the window lines that the file lacks go: after the top part's last line
  bool top = true;
  for (const std::string_view line : lines) {
    // Once a section starts, `top` stays false, so a "width" bound under [keys] is the player's
    // line and is copied.
    if (SectionOf(line)) top = false;
    Owned* mine = nullptr;
    for (Owned& o : owned) {
      if (top && KeyOf(line) == o.key) mine = &o;
    }
    if (mine) {
      if (!mine->written && !mine->line.empty()) out.push_back(mine->line);
      mine->written = true;
    } else {
      out.emplace_back(line);
    }
    // Blank lines do not move this place. For "lang=en", a blank line and "[keys]" it stays at 1,
    // so the missing lines land right below lang and the gap before the section remains.
    if (top && !Trim(line).empty()) topEnd = out.size();
  }
  std::vector<std::string> missing;
  for (const Owned& o : owned) {
    if (!o.written && !o.line.empty()) missing.push_back(o.line);
  }
  // Inserted in one go after the loop, so `topEnd` still fits `out` and the lines keep the order
  // of `owned`.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(topEnd), missing.begin(), missing.end());
  std::string written = lines.empty() ? kFirstComment : "";
  // Every line gets a newline, even a last one that had none.
  for (const std::string& line : out) written += line + "\n";
  return written;
}

}  // namespace kit
