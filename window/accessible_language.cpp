#include "window/accessible_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <string_view>

namespace combcalc {

namespace {
// Where the build puts the compiled translations: combcalc_<language>.qm.
constexpr char kTranslationDirectory[] = ":/i18n";
constexpr char kTranslationPrefix[] = "combcalc_";
constexpr char kTranslatorName[] = "AccessibleTextTranslator";
// Qt's own texts: qtbase_<language>.qm in Qt's translation directory
// (Debian: qt6-translations-l10n).
constexpr char kQtTranslationPrefix[] = "qtbase_";
constexpr char kQtTranslatorName[] = "QtTextTranslator";

QString FromView(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// "en-Latn-US", "en_US" and "EN" all speak "en".
QString PrimaryLanguage(const QString& uiLanguage) {
  return uiLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

bool NamesNoLanguage(const QString& language) {
  const auto& languageless = kAccessibleLanguageRule.languagelessLocales;
  return std::any_of(languageless.begin(), languageless.end(),
                     [&](std::string_view locale) { return language == FromView(locale); });
}

// The application's one translator of this name, loaded anew on each
// choice; it stays installed only while it holds a translation.
QTranslator* NamedTranslator(const char* name) {
  QCoreApplication* application = QCoreApplication::instance();
  auto* translator =
      application->findChild<QTranslator*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  if (translator == nullptr) {
    translator = new QTranslator(application);
    translator->setObjectName(QString::fromLatin1(name));
  }
  return translator;
}

bool LoadOrRemove(QTranslator* translator, const QString& file, const QString& directory) {
  if (!translator->load(file, directory)) {
    QCoreApplication::removeTranslator(translator);
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}
}  // namespace

QString AccessibleSourceLanguage() {
  return FromView(kAccessibleLanguageRule.sourceLanguage);
}

QStringList TranslatedAccessibleLanguages() {
  QStringList languages;
  const QString prefix = QString::fromLatin1(kTranslationPrefix);
  const QStringList files = QDir(QString::fromLatin1(kTranslationDirectory))
                                .entryList({prefix + QStringLiteral("*.qm")}, QDir::Files);
  for (const QString& file : files) {
    languages.append(file.mid(prefix.size()).chopped(3));
  }
  return languages;
}

QString ChooseAccessibleLanguage(const QStringList& uiLanguages, const QStringList& translated) {
  const QString source = AccessibleSourceLanguage();
  bool namesALanguage = false;
  for (const QString& uiLanguage : uiLanguages) {
    QString language = PrimaryLanguage(uiLanguage);
    // A Russian user who also reads English hears Russian: the first
    // language the user names wins, not the first that has a file.
    if (language == source || translated.contains(language)) return language;
    namesALanguage = namesALanguage || !NamesNoLanguage(language);
  }
  const QString foreign = FromView(kAccessibleLanguageRule.foreignUserLanguage);
  return namesALanguage && translated.contains(foreign) ? foreign : source;
}

QString InstallAccessibleLanguage(const QStringList& uiLanguages) {
  QString language = ChooseAccessibleLanguage(uiLanguages, TranslatedAccessibleLanguages());
  // The source texts need no translation; a translation that does not load
  // leaves them too.
  QTranslator* accessibleTexts = NamedTranslator(kTranslatorName);
  if (language == AccessibleSourceLanguage()) {
    QCoreApplication::removeTranslator(accessibleTexts);
  } else if (!LoadOrRemove(accessibleTexts, QString::fromLatin1(kTranslationPrefix) + language,
                           QString::fromLatin1(kTranslationDirectory))) {
    language = AccessibleSourceLanguage();
  }
  // Qt's texts are English in the source, so English finds no file and
  // leaves them as they are.
  LoadOrRemove(NamedTranslator(kQtTranslatorName),
               QString::fromLatin1(kQtTranslationPrefix) + language,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return language;
}

}  // namespace combcalc
