#include "text/application_title.h"

namespace combcalc {

std::u16string ApplicationTitleFromFileName(std::u16string_view path, LowerCase lower) {
  const std::size_t slash = path.rfind(u'/');
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find(u'.'));
  if (name.empty()) return {};
  const bool pair = name[0] >= 0xD800 && name[0] <= 0xDBFF && name.size() > 1;
  const std::size_t first = pair ? 2 : 1;
  return std::u16string(name.substr(0, first)) + lower(name.substr(first));
}

}  // namespace combcalc
