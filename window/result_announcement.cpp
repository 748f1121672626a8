#include "window/result_announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace combcalc {

namespace {
// The notification as assistive technology sees it: a leaf of the window
// that reads out the last result.
class AnnouncerAccessible : public QAccessibleObject {
 public:
  explicit AnnouncerAccessible(ResultAnnouncer* announcer) : QAccessibleObject(announcer) {}

  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? Announcer()->Text() : QString();
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Announcer()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

 private:
  ResultAnnouncer* Announcer() const { return static_cast<ResultAnnouncer*>(object()); }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(ResultAnnouncer::staticMetaObject.className())) return nullptr;
  return new AnnouncerAccessible(static_cast<ResultAnnouncer*>(object));
}

void InstallAnnouncerFactory() {
  // Qt keeps the interface it first made for an object, so the factory has
  // to be there before any announcer is asked for.
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncerFactory);
    return true;
  }();
  (void)installed;
}

void Notify(QObject* object, QAccessible::Event type) {
  QAccessibleEvent event(object, type);
  QAccessible::updateAccessibility(&event);
}
}  // namespace

ResultAnnouncer::ResultAnnouncer(QWidget* window) : QObject(window) {
  InstallAnnouncerFactory();
  Notify(this, QAccessible::ObjectCreated);
}

void ResultAnnouncer::Announce(const QString& text) {
  text_ = text;
  if (shown_) Notify(this, QAccessible::ObjectHide);
  Notify(this, QAccessible::ObjectShow);
  shown_ = true;
}

ResultAnnouncer* FindResultAnnouncer(const QWidget* window) {
  return window->findChild<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
}

void AnnounceResult(const QWidget* resultBox, const QString& text) {
  QWidget* window = resultBox->window();
  ResultAnnouncer* announcer = FindResultAnnouncer(window);
  // The window owns its announcer.
  if (announcer == nullptr) announcer = new ResultAnnouncer(window);
  announcer->Announce(text);
}

}  // namespace combcalc
