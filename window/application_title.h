// The application title: the program file's name without its folder and
// without everything from its first full stop on, every character after the
// first in lower case. "/usr/bin/CombCalc.x86_64" gives "Combcalc".
#pragma once

#include <QString>

namespace combcalc {

QString ApplicationTitleFromFileName(const QString& path);

}  // namespace combcalc
