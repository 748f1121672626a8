// How a new result reaches a screen reader. Qt reports the result box's new
// text to assistive technology itself, but a screen reader speaks a text
// change only in the control that has the focus, and after a click that is
// the OK button. So the window also holds an announcer: an accessible
// notification, with no widget of its own, that shows what is said of the
// new result each time one is written; screen readers speak a notification
// that appears wherever the focus is.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace combcalc {

// The announcer of a window: its child, made on the window's first result.
class ResultAnnouncer : public QObject {
  Q_OBJECT

 public:
  explicit ResultAnnouncer(QWidget* window);

  // What the notification says: what was said of the last result written.
  const QString& Text() const { return text_; }

  // Takes the text and shows the notification anew, so that it is heard
  // again when the same result is written twice.
  void Announce(const QString& text);

 private:
  QString text_;
  bool shown_ = false;
};

// The announcer of window, or nullptr before its first result.
ResultAnnouncer* FindResultAnnouncer(const QWidget* window);

// Tells assistive technology that resultBox has just been written: its
// window's announcer says text ("10", or "6. Точное значение: 0" where the
// exact count corrects the box's text).
void AnnounceResult(const QWidget* resultBox, const QString& text);

}  // namespace combcalc
