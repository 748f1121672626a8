/*
 * Paints a read-only line edit, shortening text that is too wide. The fitted text is measured
 * against the same rectangle it is drawn in, so both must keep using TextRect.
 */
#include "window/result_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <string>
#include <string_view>

#include "text/fitted_result.h"

namespace combcalc {

namespace {

// QLineEdit's own space between its contents rectangle and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

}  // namespace

ResultBox::ResultBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  setReadOnly(true);
}

QRect ResultBox::TextRect() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &option, this)
      .marginsRemoved(textMargins())
      .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

QString ResultBox::ShownText() const {
  const QFontMetrics metrics(font());
  const std::string shown =
      FittedResultText(text().toStdString(), TextRect().width(), [&metrics](std::string_view part) {
        // The length is passed because a string_view need not end in a null; it counts UTF-8
        // bytes, not characters.
        return metrics.horizontalAdvance(
            QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
      });
  return QString::fromStdString(shown);
}

void ResultBox::paintEvent(QPaintEvent* event) {
  // With the focus, shown equals text(), so the stock painting below runs.
  const QString shown = hasFocus() ? text() : ShownText();
  if (shown == text()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  // The base painting is skipped on this path, so the panel has to be drawn first and the text
  // over it.
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(TextRect(), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), shown);
}

}  // namespace combcalc
