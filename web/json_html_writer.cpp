/*
 * Builds JSON and HTML text by appending to strings, without checking that the JSON parts are
 * valid. Object's members all pass through Raw, which quotes the key but takes the value as
 * finished JSON, so nested objects and arrays must be rendered first.
 */
#include "web/json_html_writer.h"

#include <cstddef>

namespace combcalc {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

Object& Object::Raw(std::string_view key, std::string_view json) {
  // Empty members_ means this is the first member, which takes no comma.
  if (!members_.empty()) members_ += ", ";
  members_ += Quoted(key) + ": " + std::string(json);
  return *this;
}

std::string Object::Json() const {
  return "{" + members_ + "}";
}

std::string Array(const std::vector<std::string>& items, std::string_view indent) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With no items the loop adds nothing and the result is [].
    out += i == 0 ? "\n" : ",\n";
    out += std::string(indent) + items[i];
  }
  return out + "]";
}

}  // namespace combcalc
