/*
 * Extends Qt's stock window interface with the result announcer as one extra last child, and
 * registers the factory that hands this interface to Qt for a TForm1.
 */
#include "window/window_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "window/main_window.h"
#include "window/result_announcement.h"

namespace combcalc {

namespace {
// QAccessibleWidget names a window by its title; the announcer, which has
// no widget, comes after the controls.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

  // With 5 controls the count is 6 and the announcer's index is 5; child() and indexOfChild() must
  // keep to the same numbering.
  int childCount() const override {
    return QAccessibleWidget::childCount() + (Announcer() != nullptr ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    if (index == QAccessibleWidget::childCount() && Announcer() != nullptr) {
      return QAccessible::queryAccessibleInterface(Announcer());
    }
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr && Announcer() != nullptr && child->object() == Announcer()) {
      return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  // Looked up on each call, not stored, since the announcer may appear after this interface is
  // built.
  ResultAnnouncer* Announcer() const { return FindResultAnnouncer(widget()); }
};

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
  // Null leaves other classes to Qt's remaining factories; the name match is what justifies the
  // cast below.
  if (className != QLatin1String(TForm1::staticMetaObject.className())) return nullptr;
  return new WindowAccessible(static_cast<TForm1*>(object));
}
}  // namespace

void InstallWindowAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(WindowFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace combcalc
