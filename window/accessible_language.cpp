#include "window/accessible_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <string>
#include <vector>

#include "window/accessible_language_rule.h"

namespace combcalc {

namespace {
// Where the build puts the compiled translations: combcalc_<language>.qm.
constexpr char kTranslationDirectory[] = ":/i18n";
constexpr char kTranslationPrefix[] = "combcalc_";
constexpr char kTranslatorName[] = "AccessibleTextTranslator";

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
  QCoreApplication* application = QCoreApplication::instance();
  // One translator for the application's life, loaded anew on each choice.
  auto* translator = application->findChild<QTranslator*>(QString::fromLatin1(kTranslatorName),
                                                          Qt::FindDirectChildrenOnly);
  if (translator == nullptr) {
    translator = new QTranslator(application);
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
  }
  QString language = ChooseAccessibleLanguage(uiLanguages, TranslatedAccessibleLanguages());
  // The source texts need no translation; a translation that does not load
  // leaves them too.
  if (language == SourceLanguage() ||
      !translator->load(QString::fromLatin1(kTranslationPrefix) + language,
                        QString::fromLatin1(kTranslationDirectory))) {
    QCoreApplication::removeTranslator(translator);
    return SourceLanguage();
  }
  QCoreApplication::installTranslator(translator);
  return language;
}

}  // namespace combcalc
