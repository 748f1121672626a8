#include "window/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <string>

#include "definition/accessible_texts.h"
#include "definition/keyboard_traversal.h"
#include "definition/main_window_definition.h"
#include "engine/routine_table.h"
#include "window/calculator_block.h"
#include "window/result_box.h"
#include "window/window_accessible.h"
#include "window/window_placement.h"

namespace combcalc {

namespace {
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont DesignFont(int pixels) {
  QFont font(ToQString(kDesignFontFamily));
  // No such family exists here; fontconfig substitutes a sans-serif face,
  // and the pixel height keeps the layout independent of that face's points.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

void CreateLabel(QWidget* window, const LabelDefinition& definition, int pixels) {
  if (definition.name.empty()) return;
  auto* label = new QLabel(ToQString(definition.text), window);
  label->setObjectName(ToQString(definition.name));
  label->setFont(DesignFont(pixels));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // An opaque label: the bar label hides whatever of its letter label it
  // covers, as the labels' stacking says.
  label->setAutoFillBackground(true);
  // The substitute font is a few pixels wider than the design font: the
  // label takes its own text's size and keeps its left and top edges.
  label->adjustSize();
  label->move(definition.at.left, definition.at.top);
}

template <typename Box = QLineEdit>
Box* CreateBox(QWidget* window, std::string_view name, Place at, const QString& text) {
  auto* box = new Box(text, window);
  box->setObjectName(ToQString(name));
  box->setFont(DesignFont(WindowMetrics::kBoxFontPixels));
  box->setGeometry(at.left, at.top, WindowMetrics::kBox.width, WindowMetrics::kBox.height);
  box->setMaxLength(WindowMetrics::kLongestBoxText);
  return box;
}

// A text of the definition tables in the current language of the accessible
// texts.
QString Translated(std::string_view source) {
  return QCoreApplication::translate(kAccessibleTextContext, std::string(source).c_str());
}

void SetAccessibleTexts(const QWidget* window, std::string_view control, const QString& name,
                        const QString& description) {
  auto* widget = window->findChild<QWidget*>(ToQString(control), Qt::FindDirectChildrenOnly);
  Q_ASSERT(widget != nullptr);
  if (widget == nullptr) return;
  widget->setAccessibleName(name);
  widget->setAccessibleDescription(description);
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}
}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  // Before anything asks for the window's accessible interface, which Qt
  // then keeps.
  InstallWindowAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(kWindowCaption));
  // A fixed frame with the system menu, minimise and close, never maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(WindowMetrics::kClient.width, WindowMetrics::kClient.height);
  setFont(DesignFont(WindowMetrics::kBaseFontPixels));
  // Labels first: Qt draws later siblings in front, and every label lies
  // beneath the boxes, buttons and panels.
  CreateLabels();
  CreateBlocks();
  CreatePanels();
  ApplyKeyboardOrder();
  TranslateAccessibleTexts();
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
  for (const BlockDefinition& block : BlockDefinitions()) {
    const CountingRoutine* routine = FindCountingRoutine(block.routine);
    Q_ASSERT(routine != nullptr);
    const QString initialInput = ToQString(kInputBoxInitialText);
    QLineEdit* kBox = nullptr;
    if (!block.kBox.empty()) kBox = CreateBox(this, block.kBox, block.kBoxAt, initialInput);
    QLineEdit* nBox = CreateBox(this, block.nBox, block.nBoxAt, initialInput);
    QLineEdit* resultBox = CreateBox<ResultBox>(this, block.resultBox, block.resultBoxAt,
                                                ToQString(block.initialResult));
    auto* button = new QPushButton(ToQString(kButtonCaption), this);
    button->setObjectName(ToQString(block.button));
    button->setGeometry(block.buttonAt.left, block.buttonAt.top, WindowMetrics::kButton.width,
                        WindowMetrics::kButton.height);
    // No default button: Enter in a box presses nothing, and the focused
    // button's own Enter comes from eventFilter.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(this);
    auto* handler = new CalculatorBlock(*routine, kBox, nBox, button, resultBox);
    handler->setObjectName(ToQString(block.clickHandler));
    blocks_.push_back(handler);
  }
}

void TForm1::CreatePanels() {
  for (const PanelDefinition& definition : PanelDefinitions()) {
    auto* panel = new QLabel(ToQString(definition.caption), this);
    panel->setObjectName(ToQString(definition.name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setFocusPolicy(Qt::NoFocus);
    panel->setGeometry(definition.at.left, definition.at.top, definition.size.width,
                       definition.size.height);
  }
}

void TForm1::TranslateAccessibleTexts() {
  const auto translate = [](std::string_view source) { return Translated(source).toStdString(); };
  for (const ControlAccessibleText& text : AccessibleTextsOf(translate)) {
    SetAccessibleTexts(this, text.control, ToQString(text.name), ToQString(text.description));
  }
  // After the tables: a result box that has a result describes it and its
  // exact count in place of the table's description.
  for (CalculatorBlock* block : blocks_) block->RetranslateExactCount();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) TranslateAccessibleTexts();
  QWidget::changeEvent(event);
}

void TForm1::ApplyKeyboardOrder() {
  QWidget* previousTabStop = nullptr;
  for (const KeyboardStop& stop : KeyboardOrder()) {
    auto* control = findChild<QWidget*>(ToQString(stop.control), Qt::FindDirectChildrenOnly);
    Q_ASSERT(control != nullptr);
    // Each control goes in front of every earlier one, so the n box covers
    // the bottom of its k box.
    control->raise();
    // The arrow keys can land on a panel and must be able to leave again.
    if (ArrowKeysMoveFrom(keyboardOrder_.size())) control->installEventFilter(this);
    keyboardOrder_.push_back(control);
    if (stop.tabStop) {
      if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, control);
      previousTabStop = control;
    }
  }
  // No control is named for the first focus: the first tab stop gets it.
  keyboardOrder_.front()->setFocus(Qt::OtherFocusReason);
}

std::optional<std::size_t> TForm1::PositionOf(const QWidget* control) const {
  const auto found = std::find(keyboardOrder_.begin(), keyboardOrder_.end(), control);
  if (found == keyboardOrder_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - keyboardOrder_.begin());
}

bool TForm1::focusNextPrevChild(bool next) {
  const std::optional<std::size_t> to =
      TabStopAfter(PositionOf(focusWidget()), next,
                   [&](std::size_t at) { return keyboardOrder_[at]->isEnabled(); });
  if (!to) return false;
  keyboardOrder_[*to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool TForm1::MoveFocusByArrow(QWidget* from, bool forward) {
  const std::optional<std::size_t> position = PositionOf(from);
  if (!position || !ArrowKeysMoveFrom(*position)) return false;
  // A keyboard reason, so that a box reached this way selects its text.
  keyboardOrder_[ArrowStopAfter(*position, forward)]->setFocus(forward ? Qt::TabFocusReason
                                                                       : Qt::BacktabFocusReason);
  return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* control = static_cast<QWidget*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Alt combinations belong to the window system; Ctrl and Shift do not
  // change what an arrow key does here (Qt's own button handling would
  // move forwards on Up).
  if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
    return QWidget::eventFilter(watched, event);
  }
  if (IsArrowKey(key->key()) &&
      MoveFocusByArrow(control, key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)) {
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The focus arrives with a reason that does not select.
  if (auto* first = qobject_cast<QLineEdit*>(keyboardOrder_.front())) first->selectAll();
  CentreOnPrimaryScreen();
  awaitingFrame_ = true;
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (awaitingFrame_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
      case QEvent::ActivationChange: {
        // On X11 the frame's size is known only once the window manager has
        // framed the window; centre again then, once.
        const QSize outer = frameGeometry().size();
        if (outer != centredOuterSize_) CentreOnPrimaryScreen();
        if (outer != size()) awaitingFrame_ = false;
        break;
      }
      default:
        break;
    }
  }
  return handled;
}

void TForm1::CentreOnPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  centredOuterSize_ = frameGeometry().size();
  move(CentredFramePosition(screen->geometry(), centredOuterSize_));
}

}  // namespace combcalc
