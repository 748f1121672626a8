#include "window/main_window.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/routine_table.h"
#include "window/calculator_block.h"
#include "window/main_window_definition.h"

namespace combcalc {

namespace {
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont FontOfPixels(int pixels) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixels);
  return font;
}

void CreateLabel(QWidget* window, const LabelDefinition& definition, int pixels) {
  if (definition.name.empty()) return;
  auto* label = new QLabel(ToQString(definition.text), window);
  label->setObjectName(ToQString(definition.name));
  label->setFont(FontOfPixels(pixels));
  label->adjustSize();
  label->move(definition.at.left, definition.at.top);
}

QLineEdit* CreateBox(QWidget* window, std::string_view name, Place at, const QString& text,
                     const QString& accessibleName) {
  auto* box = new QLineEdit(text, window);
  box->setObjectName(ToQString(name));
  box->setFont(FontOfPixels(WindowMetrics::kBoxFontPixels));
  box->setGeometry(at.left, at.top, WindowMetrics::kBoxWidth, WindowMetrics::kBoxHeight);
  box->setAccessibleName(accessibleName);
  return box;
}
}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(kWindowCaption));
  setFixedSize(WindowMetrics::kClientWidth, WindowMetrics::kClientHeight);
  setFont(FontOfPixels(WindowMetrics::kBaseFontPixels));
  // Labels first: Qt draws later siblings in front, and every label lies
  // beneath the boxes and buttons.
  CreateLabels();
  CreateBlocks();
}

void TForm1::CreateLabels() {
  for (const BlockDefinition& block : BlockDefinitions()) {
    CreateLabel(this, block.letter, WindowMetrics::kLetterFontPixels);
    CreateLabel(this, block.index, WindowMetrics::kIndexFontPixels);
    CreateLabel(this, block.upperIndex, WindowMetrics::kIndexFontPixels);
    CreateLabel(this, block.bar, WindowMetrics::kLetterFontPixels);
  }
}

void TForm1::CreateBlocks() {
  QWidget* previous = nullptr;
  auto chain = [&previous](QWidget* next) {
    if (previous != nullptr) QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (const BlockDefinition& block : BlockDefinitions()) {
    const CountingRoutine* routine = FindCountingRoutine(block.routine);
    const QString quantity = ToQString(block.quantity);
    QLineEdit* kBox = nullptr;
    if (!block.kBox.empty()) {
      kBox = CreateBox(this, block.kBox, block.kBoxAt, QStringLiteral("0"),
                       QStringLiteral("k for ") + quantity);
      chain(kBox);
    }
    QLineEdit* nBox = CreateBox(this, block.nBox, block.nBoxAt, QStringLiteral("0"),
                                QStringLiteral("n for ") + quantity);
    chain(nBox);
    QLineEdit* resultBox = CreateBox(this, block.resultBox, block.resultBoxAt,
                                     ToQString(block.initialResult), quantity);
    resultBox->setReadOnly(true);
    chain(resultBox);
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(ToQString(block.button));
    button->setGeometry(block.buttonAt.left, block.buttonAt.top, WindowMetrics::kButtonWidth,
                        WindowMetrics::kButtonHeight);
    button->setAutoDefault(false);
    button->setAccessibleName(QStringLiteral("OK: ") + quantity);
    chain(button);
    blocks_.push_back(new CalculatorBlock(*routine, kBox, nBox, button, resultBox));
  }
}

}  // namespace combcalc
