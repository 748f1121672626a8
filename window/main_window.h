// TForm1: the calculator's one window, built by walking the definition
// tables: 43 labels, 41 boxes, 14 OK buttons and 5 header panels, all direct
// children, stacked and visited in keyboard order.
#pragma once

#include <QSize>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

namespace combcalc {

class CalculatorBlock;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // In block order.
  const std::vector<CalculatorBlock*>& Blocks() const { return blocks_; }

 protected:
  // Tab and Shift+Tab from any control, a header panel included, go to the
  // next tab stop of the keyboard order, wrapping at both ends.
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The accessible names and descriptions follow the application's
  // translation (window/accessible_language.h); the captions never change.
  void changeEvent(QEvent* event) override;

 private:
  void CreateLabels();
  void CreateBlocks();
  void CreatePanels();
  void ApplyKeyboardOrder();
  // Every control's accessible name and description from the definition
  // tables, in the current language.
  void TranslateAccessibleTexts();
  // Steps through the whole keyboard order, header panels included, from a
  // control that hands the arrow keys on; whether it did.
  bool MoveFocusByArrow(QWidget* from, bool forward);
  // The control's position in the keyboard order, if it has one.
  std::optional<std::size_t> PositionOf(const QWidget* control) const;
  void CentreOnPrimaryScreen();

  std::vector<CalculatorBlock*> blocks_;
  std::vector<QWidget*> keyboardOrder_;
  bool shown_ = false;
  bool awaitingFrame_ = false;
  QSize centredOuterSize_;
};

}  // namespace combcalc
