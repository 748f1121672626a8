/*
 * Passes the path to the shared title routine as UTF-16, with Qt's lower-casing as the case
 * mapping, and converts the title back to QString.
 */
#include "window/application_title.h"

#include "text/application_title.h"

namespace combcalc {

namespace {
std::u16string QtLowerCase(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toStdU16String();
}
}  // namespace

QString ApplicationTitleFromFileName(const QString& path) {
  return QString::fromStdU16String(
      combcalc::ApplicationTitleFromFileName(path.toStdU16String(), QtLowerCase));
}

}  // namespace combcalc
