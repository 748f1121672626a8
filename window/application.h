// The application object: names itself after the program file, carries the
// program's icon, speaks the user's language to assistive technology,
// re-reads the decimal separator and that language when the locale changes,
// and keeps every exception that an event handler lets through inside the
// event loop.
#pragma once

#include <QApplication>

namespace combcalc {

inline constexpr char kDesktopFileName[] = "org.combcalc.Combcalc";
inline constexpr char kIconResource[] = ":/icons/combcalc-32.png";

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  // Dispatches like QApplication; an exception from a handler is shown in
  // the error box instead of crossing the event loop.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
};

}  // namespace combcalc
