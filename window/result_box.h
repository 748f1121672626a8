// A block's result box: read-only, and where its text is wider than the
// box it draws FittedResultText, so that a real result's exponent stays in
// sight; the text itself, its copy and its tooltip stay whole. With the
// focus it draws as every box does, so that the caret and a selection show.
#pragma once

#include <QLineEdit>
#include <QString>

class QPaintEvent;

namespace combcalc {

class ResultBox : public QLineEdit {
  Q_OBJECT

 public:
  ResultBox(const QString& text, QWidget* parent);

  // What the box draws without the focus.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
};

}  // namespace combcalc
