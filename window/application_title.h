// The application title of text/application_title.h for a QString
// path, lower case by Qt's case mapping. "/usr/bin/CombCalc.x86_64" gives
// "Combcalc".
#pragma once

#include <QString>

namespace combcalc {

QString ApplicationTitleFromFileName(const QString& path);

}  // namespace combcalc
