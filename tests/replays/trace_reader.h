// Reads a yokero-sim trace back as parsed values, as any consumer of the JSON Lines would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Json {
  enum class Type { Null, Bool, Int, String, Array, Object };
  Type type = Type::Null;
  int64_t number = 0;  // Int, and Bool as 0/1
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> fields;  // in the order written

  // The member `key` of an object, or a Null value.
  const Json& operator[](std::string_view key) const;
  // Item `i` of an array, or a Null value.
  const Json& operator[](size_t i) const;
  bool IsNull() const { return type == Type::Null; }
};

// Parses one JSON value (integers only, as the trace writes them); false on anything else.
bool ParseJson(std::string_view text, Json* out);
// Parses every line; false with the line number in `error` on the first that is not JSON.
bool ParseJsonLines(std::string_view text, std::vector<Json>* out, std::string* error);
