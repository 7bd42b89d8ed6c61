/*
 * Turns script text into a ScriptInput, line by line. Feed cuts the pieces at newlines and keeps
 * an unfinished line in carry_; ScriptReader::Line numbers each line, strips its comment and
 * blanks and passes the rest to Lines::Line, which picks a handler by the first word. The handlers
 * fill out_, which End moves to the caller, so one reader serves one script. A handler leaves its
 * message in Lines::error_; ScriptReader::Line puts the line number before it in its own error_,
 * and that stops every later Feed and End.
 */
#include "programs/replay/script_reader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "kit/kit.h"
#include "kit/warn.h"

namespace replay {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int64_t kMaxEpoch = int64_t{1} << 53;
// Both the size of the key tables and the first number that is no longer a valid code.
constexpr int kKeyCodes = 256;

struct KeyName {
  std::string_view name;
  int code;
};
// Searched in both directions, by exact name and by code.
constexpr KeyName kKeyNames[] = {
    {"esc", kKeyEscape}, {"r", kKeyR},       {"s", kKeyS},         {"k", kKeyK},       {"space", kKeySpace},
    {"up", kKeyUp},      {"left", kKeyLeft}, {"right", kKeyRight}, {"down", kKeyDown},
};

// '\r' counts as space, which is what lets a CR LF line end be trimmed away; '\n' never gets here,
// as Feed splits on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first whitespace-separated word of `s`.
std::string_view TakeWord(std::string_view& s) {
  // "30   up, left" gives the word "30" and leaves "up, left". The remainder is trimmed too, so
  // handlers can test it with empty() to see whether an argument was given.
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && !IsSpace(s[end])) ++end;
  const std::string_view word = s.substr(0, end);
  s = Trim(s.substr(end));
  return word;
}

// A whole number written in decimal digits only: no sign, no spaces, no overflow.
bool ParseCount(std::string_view s, int64_t* value) {
  if (s.empty()) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Tests before multiplying, as signed overflow is undefined. With v = 922337203685477580 a
    // final 7 just fits, giving the int64_t maximum, and a final 8 is refused. `value` is written
    // only on success.
    if (v > (std::numeric_limits<int64_t>::max() - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *value = v;
  return true;
}

}  // namespace

// Reads one line after another into the script.
class ScriptReader::Lines {
 public:
  // Reads one line (comment already removed, trimmed, not empty); false with `error_` set on a fault.
  bool Line(std::string_view line) {
    std::string_view rest = line;
    const std::string_view head = TakeWord(rest);
    if (head == "epoch") return Epoch(rest);
    // The two flags enforce the order of the lines: anything but epoch closes the door to epoch,
    // and anything beyond lang and outline closes it to those two. They are set before the line is
    // parsed.
    seenInstruction_ = true;
    if (head == "lang") return Lang(rest);
    if (head == "outline") return Outline(rest);
    seenStep_ = true;
    if (head == "close") return Close(rest);
    if (head == "inactive") return Inactive(rest);
    return Keys(head, rest);
  }

  std::string error_;
  ScriptInput out_;

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool Epoch(std::string_view rest) {
    if (seenInstruction_) return Fail("epoch must come before every other instruction");
    // A second epoch line is refused through this same flag.
    seenInstruction_ = true;
    int64_t epoch = 0;
    if (!ParseCount(rest, &epoch) || epoch > kMaxEpoch) {
      return Fail("epoch needs a calendar second from 0 to 2^53, not " + kit::Quoted(rest));
    }
    out_.epoch = epoch;
    return true;
  }

  // The labels' style is the game's look from its first frame: it is named before any step.
  bool Lang(std::string_view rest) {
    if (seenStep_) return Fail("lang must come before the frames, inactive and close lines");
    if (out_.language) return Fail("lang given twice");
    const std::optional<kit::Language> language = kit::LanguageNamed(rest);
    if (!language) return Fail("lang takes ja or en, not " + kit::Quoted(rest));
    out_.language = language;
    return true;
  }

  bool Outline(std::string_view rest) {
    if (seenStep_) return Fail("outline must come before the frames, inactive and close lines");
    if (out_.outline) return Fail("outline given twice");
    if (!rest.empty()) return Fail("outline takes nothing, not " + kit::Quoted(rest));
    out_.outline = true;
    return true;
  }

  bool Close(std::string_view rest) {
    kit::ScriptLine step;
    step.kind = kit::ScriptLine::Kind::Close;
    if (!rest.empty()) {
      int64_t ms = 0;
      // The sign is taken off here because ParseCount accepts digits only; "+ 250" fails on its
      // space.
      if (rest.front() != '+' || !ParseCount(rest.substr(1), &ms)) {
        return Fail("close takes nothing or +MS (milliseconds, e.g. close +250), not " + kit::Quoted(rest));
      }
      step.milliseconds = ms;
      if (!AddTicks(step)) return false;
    }
    out_.steps.Add(step);
    return true;
  }

  bool Inactive(std::string_view rest) {
    int64_t ms = 0;
    if (!ParseCount(rest, &ms)) {
      return Fail("inactive takes a number of milliseconds (e.g. inactive 2000), not " + kit::Quoted(rest));
    }
    kit::ScriptLine step;
    step.kind = kit::ScriptLine::Kind::Inactive;
    step.milliseconds = ms;
    // Time is charged before the step is stored, so out_.steps never holds a step that goes past
    // the limit.
    if (!AddTicks(step)) return false;
    out_.steps.Add(step);
    return true;
  }

  bool Keys(std::string_view count, std::string_view list) {
    int64_t frames = 0;
    if (!ParseCount(count, &frames)) {
      // ParseCount refuses both non-digits and overflow. If the word holds nothing but digits,
      // overflow was the cause, and the message can say so.
      if (count.find_first_not_of("0123456789") == std::string_view::npos) {
        return Fail("frame count " + kit::Quoted(count) + " is too large");
      }
      return Fail("expected a frame count, epoch, close or inactive, not " + kit::Quoted(count));
    }
    if (frames == 0) return Fail("a frame count must be at least 1");
    if (!AddTicks({kit::ScriptLine::Kind::Keys, frames, {}, -1})) return false;
    if (list.empty()) return Fail("frame count without keys: write - for none");

    // One flag per code makes the list a set: "left,up,left" holds two keys, and the loop below
    // collects them in ascending order. Lines that name the same keys in another order therefore
    // give the same codes.
    std::array<bool, kKeyCodes> down{};
    if (list != "-") {
      while (true) {
        const size_t comma = list.find(',');
        // Without a comma, substr runs to the end and takes the last item. A trailing comma, as in
        // "up,", leaves an empty item, which KeyCode refuses.
        const std::string_view item = Trim(list.substr(0, comma));
        const int code = KeyCode(item);
        // KeyCode has already set the message.
        if (code < 0) return false;
        down[static_cast<size_t>(code)] = true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }
    std::array<int, kKeyCodes> codes{};
    size_t held = 0;
    for (int code = 0; code < kKeyCodes; ++code) {
      if (down[static_cast<size_t>(code)]) codes[held++] = code;
    }
    // Frames that read the same keys as the line before go on from it, as one step: they read the same.
    out_.steps.AddKeys(frames, codes.data(), held);
    return true;
  }

  int KeyCode(std::string_view item) {
    if (item.empty()) {
      Fail("empty key in the list (keys are separated by single commas)");
      return -1;
    }
    // A leading digit settles that the item is a code, so "5x" is reported as a bad code, not as
    // an unknown name.
    if (item.front() >= '0' && item.front() <= '9') {
      int64_t code = 0;
      if (!ParseCount(item, &code) || code >= kKeyCodes) {
        Fail("key code " + kit::Quoted(item) + " is not a DirectInput code from 0 to 255");
        return -1;
      }
      return static_cast<int>(code);
    }
    const int code = KeyCodeOfName(item);
    if (code < 0) {
      Fail("unknown key " + kit::Quoted(item) +
           " (names: esc r s k space up down left right, or codes 0 to 255; - alone for none)");
    }
    return code;
  }

  bool AddTicks(const kit::ScriptLine& line) {
    const int64_t ticks = LineTicks(line);
    // Subtracting keeps this from overflowing even when `ticks` is kit::kNever. A script that
    // lands exactly on the limit is accepted.
    if (ticks > kMaxScriptTicks - scriptTicks_) return Fail(TooLong());
    scriptTicks_ += ticks;
    return true;
  }

  static std::string TooLong() {
    return "the script runs longer than " + std::to_string(kMaxScriptHours) + " hours of game time";
  }

  int64_t scriptTicks_ = 0;
  bool seenInstruction_ = false;
  bool seenStep_ = false;
};

int64_t LineTicks(const kit::ScriptLine& line) {
  if (line.kind == kit::ScriptLine::Kind::Keys) {
    // Checked by division before multiplying; a count beyond the whole script's limit need not be
    // exact, only too large.
    return line.frames > kMaxScriptTicks / kit::kTicksPerFrame ? kit::kNever
                                                               : line.frames * kit::kTicksPerFrame;
  }
  // A close without a delay carries negative milliseconds and costs nothing.
  if (line.milliseconds <= 0) return 0;
  // The clock turns milliseconds into ticks as ms * 44100 / 1000, which must not overflow.
  if (line.milliseconds > kit::kNever / kit::kTicksPerSecond) return kit::kNever;
  // Rounds down for each line by itself: 250 ms are 11025 ticks, 1 ms is 44. Reader and writer
  // must share this rounding, or their totals would drift apart.
  return line.milliseconds * kit::kTicksPerSecond / 1000;
}

int KeyCodeOfName(std::string_view name) {
  for (const KeyName& k : kKeyNames) {
    if (k.name == name) return k.code;
  }
  return -1;
}

std::string_view KeyNameOfCode(int code) {
  for (const KeyName& k : kKeyNames) {
    if (k.code == code) return k.name;
  }
  return {};
}

ScriptReader::ScriptReader() : lines_(std::make_unique<Lines>()) {}

// Defined here, where Lines is complete: unique_ptr cannot delete the type that the header only
// declares.
ScriptReader::~ScriptReader() = default;

bool ScriptReader::Feed(std::string_view piece) {
  if (!error_.empty()) return false;
  try {
    while (!piece.empty()) {
      const size_t newline = piece.find('\n');
      if (newline == std::string_view::npos) {
        // A piece may end anywhere, even inside a word: "30 u" waits here until "p\n" arrives.
        carry_.append(piece);
        return true;
      }
      bool read = true;
      // A line that lies wholly in this piece is read in place, without a copy; only one begun
      // earlier is joined in carry_.
      if (carry_.empty()) {
        read = Line(piece.substr(0, newline));
      } else {
        carry_.append(piece.substr(0, newline));
        read = Line(carry_);
        // Cleared only after Line returns, since Line reads through a view into carry_.
        carry_.clear();
      }
      piece.remove_prefix(newline + 1);
      if (!read) return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    error_ = "out of memory while reading the script";
    return false;
  }
}

bool ScriptReader::End(ScriptInput* out) {
  if (!error_.empty()) return false;
  // The last line may end without a newline.
  if (!carry_.empty()) {
    try {
      // A moved-from string has no guaranteed content, so carry_ is cleared explicitly; the view
      // given to Line points into `last`.
      const std::string last = std::move(carry_);
      carry_.clear();
      if (!Line(last)) return false;
    } catch (const std::bad_alloc&) {
      error_ = "out of memory while reading the script";
      return false;
    }
  }
  // A null `out` still gets the script checked. On a fault `out` is left as it was.
  if (out) *out = std::move(lines_->out_);
  return true;
}

bool ScriptReader::Line(std::string_view line) {
  // Blank and comment lines count too, so the number in a message matches the line in the text.
  ++lineNumber_;
  if (lineNumber_ == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  // Without a '#', find returns npos and substr keeps the whole line; "30 up # jump" becomes "30
  // up".
  line = Trim(line.substr(0, line.find('#')));
  if (line.empty()) return true;
  // The NUL test runs first and skips the handlers, so an empty error_ below can only mean a NUL.
  // One inside a comment is already gone by now.
  if (line.find('\0') != std::string_view::npos || !lines_->Line(line)) {
    if (lines_->error_.empty()) lines_->error_ = "a NUL byte in the line";
    error_ = "line " + std::to_string(lineNumber_) + ": " + lines_->error_;
    return false;
  }
  return true;
}

bool ReadScript(std::string_view text, ScriptInput* out, std::string* error) {
  // Covers the reader's own construction as well, which allocates its Lines before Feed can catch
  // anything.
  try {
    ScriptReader reader;
    if (reader.Feed(text) && reader.End(out)) return true;
    if (error) *error = reader.Error();
    return false;
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory while reading the script";
    return false;
  }
}

}  // namespace replay
