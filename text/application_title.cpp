#include "text/application_title.h"

namespace combcalc {

std::u16string ApplicationTitleFromFileName(std::u16string_view path, LowerCase lower) {
  // A Windows path ends its folders in either slash, and a drive letter
  // ("C:") stands before a name without a folder too.
  const std::size_t slash = path.find_last_of(u"/\\");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const bool drive = slash == std::u16string_view::npos && name.size() >= 2 && name[1] == u':' &&
                     ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'));
  if (drive) name.remove_prefix(2);
  name = name.substr(0, name.find(u'.'));
  if (name.empty()) return {};
  const bool pair = name[0] >= 0xD800 && name[0] <= 0xDBFF && name.size() > 1;
  const std::size_t first = pair ? 2 : 1;
  return std::u16string(name.substr(0, first)) + lower(name.substr(first));
}

}  // namespace combcalc
