// The language of what assistive technology hears from the window: the
// accessible names and descriptions. Their source texts are Russian, the
// window's own language; other languages come from Qt translation files
// (window/translations) built into the program. The visible captions are
// never translated. Qt's own texts (the boxes' context menu) follow the
// same choice, from the translations that Qt installs beside itself.
#pragma once

#include <QString>
#include <QStringList>

namespace combcalc {

// The languages with a translation built in, besides the source ("en").
QStringList TranslatedAccessibleLanguages();

// The language to speak for the user's UI languages, most wanted first (as
// QLocale::uiLanguages gives them), by the rule of
// definition/accessible_language_rule.h, which the page follows too.
// {"de-DE", "en-US"} -> "en"; {"de-DE", "fr-FR"} -> "en"; {"C"} -> "ru".
QString ChooseAccessibleLanguage(const QStringList& uiLanguages, const QStringList& translated);

// Chooses the language for uiLanguages and makes the application translate
// both its accessible texts and Qt's own texts into it, replacing an earlier
// choice. Qt posts every window a
// LanguageChange event, which the windows' widgets get once the event loop
// runs. Returns the language chosen.
QString InstallAccessibleLanguage(const QStringList& uiLanguages);

}  // namespace combcalc
