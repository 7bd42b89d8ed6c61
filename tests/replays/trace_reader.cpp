/*
 * Parses JSON text by recursive descent into a tree of Json values. ParseJsonLines cuts the text
 * into lines and gives each to ParseJson, which runs one Parser over it; inside, Value looks at
 * the first character and passes control to the reader for that type, and Array and Object call
 * Value again for what they hold. They all move the one position i_ forward, and a false from any
 * of them ends the whole parse.
 */
#include "trace_reader.h"

#include <cstdint>
#include <exception>
#include <string>

namespace {

// What both operator[] return for a missing member or item, so lookups can be chained without a
// check at each step: a missing field of a missing object is still this Null, with number 0 and
// empty text.
const Json kNull;

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  // Text left over after the value is an error, which is also how 1.5 fails: Integer stops at the
  // dot.
  bool Whole(Json* out) {
    if (!Value(out, 0)) return false;
    Space();
    return i_ == s_.size();
  }

 private:
  // Bounds the recursion, so that deeply nested input returns false instead of exhausting the
  // stack.
  static constexpr int kMaxDepth = 64;

  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
  }
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool Value(Json* out, int depth) {
    if (depth > kMaxDepth) return false;
    Space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out->type = Json::Type::String;
      return String(&out->text);
    }
    // The type stays as it was, which is Null in a fresh Json.
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      out->type = Json::Type::Bool;
      // Tells the words apart by their last two letters: "ue" gives 1, the "se" of false gives 0.
      out->number = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
      return true;
    }
    return Integer(out);
  }

  bool Integer(Json* out) {
    const bool negative = s_[i_] == '-';
    if (negative) ++i_;
    const size_t start = i_;
    int64_t v = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      // The largest v let through, 922337203685477579, becomes at most 9223372036854775799 with
      // its next digit, so the step below cannot overflow.
      if (v > (INT64_MAX - 9) / 10) return false;
      v = v * 10 + (s_[i_++] - '0');
    }
    // No digit was read, so a lone minus or any unknown character ends here.
    if (i_ == start) return false;
    out->type = Json::Type::Int;
    out->number = negative ? -v : v;
    return true;
  }

  bool String(std::string* out) {
    ++i_;  // the opening quote
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      c = s_[i_++];
      switch (c) {
        case 'n':
          *out += '\n';
          break;
        case 't':
          *out += '\t';
          break;
        case 'r':
          *out += '\r';
          break;
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'u': {
          if (i_ + 4 > s_.size()) return false;
          // Throws when the four characters do not begin as a number; ParseJson catches it. The
          // code then becomes one to three UTF-8 bytes: 3042 gives E3 81 82.
          const unsigned code = static_cast<unsigned>(std::stoul(std::string(s_.substr(i_, 4)), nullptr, 16));
          i_ += 4;
          if (code < 0x80) {
            *out += static_cast<char>(code);
          } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            *out += static_cast<char>(0xE0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          *out += c;  // \" \\ \/
      }
    }
    return Eat('"');
  }

  bool Array(Json* out, int depth) {
    ++i_;
    out->type = Json::Type::Array;
    if (Eat(']')) return true;
    do {
      out->items.emplace_back();
      if (!Value(&out->items.back(), depth + 1)) return false;
    } while (Eat(','));
    return Eat(']');
  }

  bool Object(Json* out, int depth) {
    ++i_;
    out->type = Json::Type::Object;
    if (Eat('}')) return true;
    do {
      Space();
      if (i_ >= s_.size() || s_[i_] != '"') return false;
      std::string key;
      if (!String(&key) || !Eat(':')) return false;
      // The value is parsed in place. Deeper calls grow only the vectors inside this new entry, so
      // the pointer given to Value stays good.
      out->fields.emplace_back(std::move(key), Json{});
      if (!Value(&out->fields.back().second, depth + 1)) return false;
    } while (Eat(','));
    return Eat('}');
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

const Json& Json::operator[](std::string_view key) const {
  // With a duplicate key the first one written wins. The search is linear, which keeps the order
  // of the fields.
  for (const auto& [name, value] : fields) {
    if (name == key) return value;
  }
  return kNull;
}

const Json& Json::operator[](size_t i) const { return i < items.size() ? items[i] : kNull; }

bool ParseJson(std::string_view text, Json* out) {
  try {
    Parser parser(text);
    return parser.Whole(out);
  } catch (const std::exception&) {
    return false;  // a bad \u escape
  }
}

bool ParseJsonLines(std::string_view text, std::vector<Json>* out, std::string* error) {
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t newline = text.find('\n');
    // Without a newline, npos makes substr take the rest, so the last line need not end in one. An
    // empty line between others is an error, as it holds no value.
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    Json value;
    if (!ParseJson(line, &value)) {
      *error = "line " + std::to_string(lineNumber) + " is not JSON";
      return false;
    }
    out->push_back(std::move(value));
  }
  return true;
}
