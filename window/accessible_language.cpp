#include "window/accessible_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace combcalc {

namespace {
// Where the build puts the compiled translations: combcalc_<language>.qm.
constexpr char kTranslationDirectory[] = ":/i18n";
constexpr char kTranslationPrefix[] = "combcalc_";
constexpr char kTranslatorName[] = "AccessibleTextTranslator";

// "en-Latn-US", "en_US" and "EN" all speak "en".
QString PrimaryLanguage(const QString& uiLanguage) {
  return uiLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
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
  QString source = QString::fromLatin1(kAccessibleSourceLanguage);
  for (const QString& uiLanguage : uiLanguages) {
    QString language = PrimaryLanguage(uiLanguage);
    // A Russian user who also reads English hears Russian: the first
    // language the user names wins, not the first that has a file.
    if (language == source || translated.contains(language)) return language;
  }
  return source;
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
  if (language == QLatin1String(kAccessibleSourceLanguage) ||
      !translator->load(QString::fromLatin1(kTranslationPrefix) + language,
                        QString::fromLatin1(kTranslationDirectory))) {
    QCoreApplication::removeTranslator(translator);
    return QString::fromLatin1(kAccessibleSourceLanguage);
  }
  QCoreApplication::installTranslator(translator);
  return language;
}

}  // namespace combcalc
