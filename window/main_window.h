// TForm1: the calculator's one window, built from the block definitions.
#pragma once

#include <QWidget>
#include <vector>

namespace combcalc {

class CalculatorBlock;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  const std::vector<CalculatorBlock*>& Blocks() const { return blocks_; }

 private:
  void CreateLabels();
  void CreateBlocks();

  std::vector<CalculatorBlock*> blocks_;
};

}  // namespace combcalc
