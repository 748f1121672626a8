#include "text/locale_separator.h"

#include <QLocale>

#include "text/decimal_separator.h"

namespace combcalc {

std::string ReadLocaleDecimalSeparator() {
  // QLocale::system() reads LC_ALL / LC_NUMERIC / LANG itself, so it works
  // even where the locale is not generated for the C library.
  return SeparatorFromLocaleItem(QLocale::system().decimalPoint().toStdString());
}

void UpdateDecimalSeparatorFromLocale() {
  SetDecimalSeparator(ReadLocaleDecimalSeparator());
}

}  // namespace combcalc
