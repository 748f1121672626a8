// The JSON and HTML that the page writer writes: strings quoted and
// escaped, objects and arrays built up member by member.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace combcalc {

// A JSON string: quotes, backslashes and control characters escaped, any
// other byte as it is (UTF-8 passes through). a"b -> "a\"b"
std::string Quoted(std::string_view text);

// Text for HTML, in an element or an attribute's quotes: & < > " escaped.
std::string HtmlEscaped(std::string_view text);

// One JSON object, its members in the order they are added.
class Object {
 public:
  Object& Add(std::string_view key, std::string_view value) { return Raw(key, Quoted(value)); }
  Object& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
  Object& Add(std::string_view key, const std::string& value) {
    return Add(key, std::string_view(value));
  }
  Object& Add(std::string_view key, int value) { return Raw(key, std::to_string(value)); }
  Object& Add(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
  // A member whose value is JSON already.
  Object& Raw(std::string_view key, std::string_view json);
  std::string Json() const;

 private:
  std::string members_;
};

// A JSON array of JSON items, one a line, each after `indent`.
std::string Array(const std::vector<std::string>& items, std::string_view indent);

}  // namespace combcalc
