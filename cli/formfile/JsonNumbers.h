#pragma once

// float32 values as JSON numbers that print as the shortest decimal reading back as the same
// float32. A float widened to a double prints as the double's digits (0.6665999889373779), so a
// float is held as the double nearest its own shortest text instead. nlohmann's double printing
// does not always find the shortest digits of that double (0.0010013318 comes out as
// 0.0010013317999999999), so JsonText prints such doubles from the float's text itself.

#include <fitwell/host/Conversions.h>
#include <fitwell/settings/BagText.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace fitwell::cli {

using settings::ShortestDouble;

// A length: a whole value is an integer (9000), any other its shortest decimal.
inline nlohmann::ordered_json LengthJson(float value) {
  // 2^63: from here on a whole float no longer fits an int64.
  constexpr float kInt64Limit = 9223372036854775808.0f;
  if (std::isfinite(value) && std::trunc(value) == value && value >= -kInt64Limit &&
      value < kInt64Limit) {
    return static_cast<std::int64_t>(value);
  }
  return ShortestDouble(value);
}

// A bag value, which must read back as float32 rather than int32: it stays a double, which always
// prints with a fraction or an exponent (100.0).
inline nlohmann::ordered_json BagFloatJson(float value) {
  return ShortestDouble(value);
}

namespace json_text_detail {

inline void Append(std::string& out, const nlohmann::ordered_json& value, int indent, int depth) {
  using Json = nlohmann::ordered_json;
  const auto new_line = [&](int level) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(level), ' ');
  };
  if (value.is_object() && !value.empty()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ',';
      first = false;
      new_line(depth + 1);
      out += Json(key).dump();
      out += indent < 0 ? ":" : ": ";
      Append(out, item, indent, depth + 1);
    }
    new_line(depth);
    out += '}';
  } else if (value.is_array() && !value.empty()) {
    out += '[';
    bool first = true;
    for (const auto& item : value) {
      if (!first) out += ',';
      first = false;
      new_line(depth + 1);
      Append(out, item, indent, depth + 1);
    }
    new_line(depth);
    out += ']';
  } else if (value.is_number_float()) {
    const double number = value.get<double>();
    // 2^128: beyond it no double comes from a float.
    if (std::fabs(number) < 0x1p128 && ShortestDouble(static_cast<float>(number)) == number) {
      const std::string text = ShortestFloatText(static_cast<float>(number));
      out += text;
      // Keeps the value a float when read back, as nlohmann's own printing does.
      if (text.find_first_of(".e") == std::string::npos) out += ".0";
    } else {
      out += value.dump();
    }
  } else {
    out += value.dump();
  }
}

}  // namespace json_text_detail

// The text of value as value.dump(indent) gives it, except that a double holding a float's
// shortest text (LengthJson, BagFloatJson) prints as exactly that text.
inline std::string JsonText(const nlohmann::ordered_json& value, int indent = -1) {
  std::string out;
  json_text_detail::Append(out, value, indent, 0);
  return out;
}

}  // namespace fitwell::cli
