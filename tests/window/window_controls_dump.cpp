// window_controls_dump: prints the desktop window's 103 controls as the
// Qt window builds them, one JSON object a line: name, kind, geometry in
// the client area, text, accessible name and description, spoken for the
// given UI languages ("en-US", "de-DE,fr-FR"; none without the argument).
// The web edition's browser tests hold the page to the same texts and label
// sizes.
//
//   QT_QPA_PLATFORM=offscreen window_controls_dump [UI_LANGUAGE[,UI_LANGUAGE...]]
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "window/accessible_language.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList uiLanguages =
      argc > 1 ? QString::fromLocal8Bit(argv[1]).split(QLatin1Char(',')) : QStringList{};
  combcalc::InstallAccessibleLanguage(uiLanguages);
  combcalc::TForm1 form1;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  for (const QWidget* control : form1.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QJsonObject entry{{"name", control->objectName()},
                      {"left", control->x()},
                      {"top", control->y()},
                      {"width", control->width()},
                      {"height", control->height()},
                      {"accessibleName", control->accessibleName()},
                      {"accessibleDescription", control->accessibleDescription()}};
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
      entry.insert("kind", QStringLiteral("box"));
      entry.insert("text", box->text());
      entry.insert("readOnly", box->isReadOnly());
    } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
      entry.insert("kind", QStringLiteral("button"));
      entry.insert("text", button->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
      entry.insert("kind", label->frameShape() == QFrame::NoFrame ? QStringLiteral("label")
                                                                  : QStringLiteral("panel"));
      entry.insert("text", label->text());
    }
    std::puts(QJsonDocument(entry).toJson(QJsonDocument::Compact).constData());
  }
  return 0;
}
