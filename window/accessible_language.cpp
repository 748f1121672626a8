#include "window/accessible_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>
#include <vector>

#include "definition/accessible_language_rule.h"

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

std::vector<std::string> Utf8(const QStringList& list) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& item : list) out.push_back(item.toStdString());
  return out;
}

QString SourceLanguage() {
  const std::string_view source = TheAccessibleLanguageRule().source;
  return QString::fromLatin1(source.data(), static_cast<qsizetype>(source.size()));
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
  return QString::fromStdString(
      combcalc::ChooseAccessibleLanguage(Utf8(uiLanguages), Utf8(translated)));
}

QString InstallAccessibleLanguage(const QStringList& uiLanguages) {
  QString language = ChooseAccessibleLanguage(uiLanguages, TranslatedAccessibleLanguages());
  // The source texts need no translation; a translation that does not load
  // leaves them too.
  QTranslator* accessibleTexts = NamedTranslator(kTranslatorName);
  if (language == SourceLanguage()) {
    QCoreApplication::removeTranslator(accessibleTexts);
  } else if (!LoadOrRemove(accessibleTexts, QString::fromLatin1(kTranslationPrefix) + language,
                           QString::fromLatin1(kTranslationDirectory))) {
    language = SourceLanguage();
  }
  // Qt's texts are English in the source, so English finds no file and
  // leaves them as they are.
  LoadOrRemove(NamedTranslator(kQtTranslatorName),
               QString::fromLatin1(kQtTranslationPrefix) + language,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return language;
}

}  // namespace combcalc
