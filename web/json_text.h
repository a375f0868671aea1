// The page's answers from the core as JSON: a small writer of objects, arrays, numbers and
// UTF-8 strings, which JSON.parse reads on the page's side.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace csv2kvn::web {

/// `text` (UTF-8) as a JSON string, quotes included; control characters escaped.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

/// One JSON object built member by member: Add("lines", 3).Add("ok", true).Text().
class JsonObject {
 public:
  JsonObject& Add(std::string_view name, std::string_view text) {
    return Raw(name, JsonString(text));
  }
  JsonObject& Add(std::string_view name, const char* text) {
    return Add(name, std::string_view(text));
  }
  JsonObject& Add(std::string_view name, bool value) { return Raw(name, value ? "true" : "false"); }
  JsonObject& Add(std::string_view name, std::uint64_t value) {
    return Raw(name, std::to_string(value));
  }
  JsonObject& Add(std::string_view name, int value) { return Raw(name, std::to_string(value)); }
  /// A member whose value is JSON already (an array, an object).
  JsonObject& Raw(std::string_view name, std::string_view json) {
    text_ += text_.empty() ? "{" : ",";
    text_ += JsonString(name) + ":" + std::string(json);
    return *this;
  }
  std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

/// A JSON array of JSON values, added one by one.
class JsonArray {
 public:
  JsonArray& Raw(std::string_view json) {
    text_ += text_.empty() ? "[" : ",";
    text_ += json;
    return *this;
  }
  JsonArray& Add(std::string_view text) { return Raw(JsonString(text)); }
  std::string Text() const { return text_.empty() ? "[]" : text_ + "]"; }

 private:
  std::string text_;
};

}  // namespace csv2kvn::web
