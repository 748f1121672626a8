// The window under abuse: thousands of random texts (long ones up to the
// boxes' limit, markup, control characters, non-ASCII, huge and negative
// numbers) typed, pasted and edited into random boxes, and random OK buttons
// pressed. After every click the block's result box must hold its initial
// text or the last good result, as the toolkit-free road of the click says,
// and an error must come as exactly one error box whose text follows the
// period rule and fits on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "definition/main_window_definition.h"
#include "engine/errors.h"
#include "engine/routine_table.h"
#include "fuzz/quick_arguments.h"
#include "tests/oracle/sample.h"
#include "tests/window/window_fixture.h"
#include "text/block_road.h"
#include "text/number_text.h"
#include "window/main_window.h"

namespace combcalc {
namespace {

using oracle::Sample;

struct Block {
  const BlockDefinition* definition;
  const CountingRoutine* routine;
  QLineEdit* kBox;
  QLineEdit* nBox;
  QLineEdit* resultBox;
  QPushButton* button;
  QString expectedResult;  // the initial text, then the last good result
};

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::int32_t> IntegerOrNothing(const std::string& text) {
  try {
    return TextToInputInteger(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// Typing: one key event with the character's text per UTF-16 unit pair,
// as a keyboard layout or an input method delivers it. (QTest::keyClicks
// knows only printable ASCII.)
void TypeText(QLineEdit* box, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype length = 1;
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) length = 2;
    const QString unit = text.mid(i, length);
    i += length - 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, unit);
    QApplication::sendEvent(box, &release);
  }
}

// A piece of text of one of the kinds a user (or a cat) might produce.
QString Piece(Sample& s) {
  switch (s.Between(0, 13)) {
    case 0:
      return QString::number(s.Between(-40, 60));
    case 1:
      return QString::number(s.Int32());
    case 2:
      return QStringLiteral("99999999999999999999999999");
    case 3:
      return QStringLiteral("-") + QString::number(s.Between(0, 3000));
    case 4:
      return s.OneOf<const char*>({"$1F", "x7fffffff", "-$FFFFFFFF", "0X80000000", "$100000000"});
    case 5:
      return s.OneOf<const char*>(
          {"<b>bold</b>", "<img src=x>", "&amp;", "<a href='x'>a</a>", "%s%n"});
    case 6:  // control characters, NUL, DEL, a lone surrogate, a non-character
      return QString(QChar(static_cast<char16_t>(
          s.Chance(80) ? s.Between(0, 31) : s.OneOf<int>({0x7F, 0xD800, 0xDFFF, 0xFFFF, 0xFEFF}))));
    case 7:
      return s.OneOf<const char*>({"\xD0\xB6", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80",
                                   "\xE2\x80\xAE", "\xD9\xA3", "\xC2\xA0", "\xEF\xBC\x91"});
    case 8:
      return QStringLiteral(" ");
    case 9:
      return QString::number(s.Between(1740, 1770));
    case 10:
      return QStringLiteral("+") + QString::number(s.Between(0, 100));
    case 11:
      return QString();
    default:
      return QString::number(s.Between(0, 30));
  }
}

QString RandomText(Sample& s) {
  QString text;
  const auto pieces = s.Chance(60) ? 1 : s.Between(2, 5);
  for (std::int64_t i = 0; i < pieces; ++i) text += Piece(s);
  return text;
}

QString LongText(Sample& s, int limit) {
  const QString unit = s.Chance(50) ? QStringLiteral("9") : RandomText(s) + QStringLiteral("x");
  QString text;
  const auto length = s.Chance(50) ? limit : static_cast<int>(s.Between(1000, limit));
  while (text.size() < length) text += unit;
  return text.left(length);
}

// The box's text must be the message with the period rule, possibly with
// line breaks added and its middle left out around a "…" so that it fits;
// its beginning (which names the text) and its end must stay.
std::string ShownTextProblem(const QString& shown, const QString& expected) {
  QString plainShown = shown;
  plainShown.remove(QLatin1Char('\n'));
  QString plainExpected = expected;
  plainExpected.remove(QLatin1Char('\n'));
  if (plainShown == plainExpected) return "";
  const qsizetype cut = plainShown.indexOf(QChar(0x2026));
  if (cut < 0) return "the box text differs from the message";
  const QString head = plainShown.left(cut);
  const QString tail = plainShown.mid(cut + 1);
  if (!plainExpected.startsWith(head) || !plainExpected.endsWith(tail)) {
    return "the shortened box text is not the message's beginning and end";
  }
  if (head.size() < 100 || tail.size() < 100 || head.size() + tail.size() >= plainExpected.size()) {
    return "the shortened box text keeps too little";
  }
  return "";
}

class WindowAbuseTest : public testing::MainWindowTest {
 protected:
  // The random clicks reach the slow counts and tables.
  void SetUp() override {
    if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // Every block of the definition tables must be there: a block that is
    // missing is a fault of the window, not a reason to abuse fewer blocks.
    for (const BlockDefinition& definition : BlockDefinitions()) {
      const auto named = [](std::string_view name) {
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
      };
      auto* button = form_->findChild<QPushButton*>(named(definition.button));
      auto* nBox = form_->findChild<QLineEdit*>(named(definition.nBox));
      auto* resultBox = form_->findChild<QLineEdit*>(named(definition.resultBox));
      QLineEdit* kBox =
          definition.kBox.empty() ? nullptr : form_->findChild<QLineEdit*>(named(definition.kBox));
      ASSERT_NE(button, nullptr) << definition.button;
      ASSERT_NE(nBox, nullptr) << definition.nBox;
      ASSERT_NE(resultBox, nullptr) << definition.resultBox;
      ASSERT_TRUE(definition.kBox.empty() || kBox != nullptr) << definition.kBox;
      const CountingRoutine* routine = &RoutineOf(definition.routine);
      blocks_.push_back({&definition, routine, kBox, nBox, resultBox, button, resultBox->text()});
    }
  }

  std::vector<Block> blocks_;
};

struct Tally {
  long actions = 0;
  long clicks = 0;
  long errorBoxes = 0;
  long integerOverflows = 0;
  long longTexts = 0;
  long longTextsArrived = 0;
  long texts = 0;
  long boundedInputs = 0;
};

TEST_F(WindowAbuseTest, RandomTextsAndClicksKeepEveryResultBoxRight) {
  ASSERT_FALSE(blocks_.empty()) << "the window has none of the blocks";
  Sample s(0xAB05E);
  Tally tally;
  constexpr long kActions = 5000;
  const auto start = std::chrono::steady_clock::now();
  for (long action = 0; action < kActions && !HasFatalFailure(); ++action) {
    ++tally.actions;
    Block& block = blocks_[static_cast<std::size_t>(
        s.Between(0, static_cast<std::int64_t>(blocks_.size()) - 1))];
    QLineEdit* input = (block.kBox != nullptr && s.Chance(50)) ? block.kBox : block.nBox;
    const int kind = static_cast<int>(s.Between(0, 99));
    if (kind < 25) {  // type a short text, over the old one or after it
      input->setFocus();
      if (s.Chance(70)) input->selectAll();
      TypeText(input, RandomText(s));
      ++tally.texts;
    } else if (kind < 30) {  // a long text, up to the box's limit
      ++tally.longTexts;
      ++tally.texts;
      const QString text = LongText(s, input->maxLength());
      input->setFocus();
      input->selectAll();
      if (s.Chance(50)) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
      } else {
        input->insert(text);
      }
      // How many long pastes and insertions arrive whole (the figure is
      // reported; control characters in one may be filtered).
      if (input->text() == text) ++tally.longTextsArrived;
    } else if (kind < 37) {  // any text at all, control characters included
      input->setText(RandomText(s));
      ++tally.texts;
    } else if (kind < 45) {  // editing keys
      input->setFocus();
      const Qt::Key key = s.OneOf<Qt::Key>({Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                            Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Tab,
                                            Qt::Key_Return, Qt::Key_Escape});
      QTest::keyClick(input, key, s.Chance(20) ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (kind < 50) {  // typing into the read-only result box changes nothing
      block.resultBox->setFocus();
      TypeText(block.resultBox, RandomText(s));
      QTest::keyClick(block.resultBox, Qt::Key_Backspace);
    } else {  // press OK, often after typing plain numbers into both boxes
      if (s.Chance(45)) {
        for (QLineEdit* box : {block.kBox, block.nBox}) {
          if (box == nullptr) continue;
          box->setFocus();
          box->selectAll();
          TypeText(box,
                   QString::number(s.Chance(80) ? s.Between(-5, 40) : s.Between(-3000, 40000)));
          ++tally.texts;
        }
      }
      std::string kText = block.kBox != nullptr ? block.kBox->text().toStdString() : std::string();
      std::string nText = block.nBox->text().toStdString();
      // Leave out what is legitimately slow: put a small n in its place.
      const std::optional<std::int32_t> k = block.kBox != nullptr ? IntegerOrNothing(kText) : 0;
      const std::optional<std::int32_t> n = IntegerOrNothing(nText);
      if (k && n && !fuzzing::IsQuick(block.routine->name, *n, *k)) {
        ++tally.boundedInputs;
        block.nBox->setText(QString::number(s.Between(0, 60)));
        nText = block.nBox->text().toStdString();
      }
      std::optional<std::string> expectedText;
      QString expectedBox;
      try {
        expectedText = ComputeResultText(*block.routine, kText, nText);
      } catch (const Exception& error) {
        expectedBox = FromUtf8(MessageWithPeriod(error.Message()));
      }
      ++tally.clicks;
      const auto seen = testing::RunExpectingErrorBox([&] {
        if (s.Chance(80)) {
          QTest::mouseClick(block.button, Qt::LeftButton);
        } else {
          block.button->setFocus();
          QTest::keyClick(block.button, Qt::Key_Space);
        }
      });
      const std::string where = std::string(block.definition->button) + " with k \"" +
                                kText.substr(0, 60) + "\" n \"" + nText.substr(0, 60) + "\"";
      if (expectedText) {
        EXPECT_FALSE(seen.shown) << where << ": unexpected box "
                                 << seen.text.left(200).toStdString();
        block.expectedResult = FromUtf8(*expectedText);
      } else {
        ++tally.errorBoxes;
        if (expectedBox == QStringLiteral("Integer overflow.")) ++tally.integerOverflows;
        EXPECT_TRUE(seen.shown) << where << ": no error box for " << expectedBox.toStdString();
        if (seen.shown) {
          EXPECT_EQ(ShownTextProblem(seen.text, expectedBox), "") << where;
          EXPECT_EQ(seen.textFormat, Qt::PlainText) << where;
          if (seen.screen.isValid()) {
            EXPECT_LE(seen.size.width(), seen.screen.width()) << where;
            EXPECT_LE(seen.size.height(), seen.screen.height()) << where;
          }
        }
      }
    }
    for (const Block& b : blocks_) {
      ASSERT_EQ(b.resultBox->text(), b.expectedResult)
          << b.definition->resultBox << " after action " << action;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ abuse ] " << blocks_.size() << " blocks, " << tally.actions << " actions, "
            << tally.clicks << " clicks, " << tally.errorBoxes << " error boxes ("
            << tally.integerOverflows << " integer overflows), " << tally.texts
            << " texts typed, set or pasted (" << tally.longTexts << " long, "
            << tally.longTextsArrived << " of them arrived whole), " << tally.boundedInputs
            << " slow inputs replaced, " << seconds << " s\n";
  RecordProperty("abuse_actions", static_cast<int>(tally.actions));
  EXPECT_GT(tally.errorBoxes, tally.clicks / 10);
  // The integer steps beyond their types reach the window as error boxes too.
  EXPECT_GT(tally.integerOverflows, 0);
  EXPECT_LT(tally.errorBoxes, tally.clicks * 9 / 10);
}

// The longest messages a block can raise: a text at the box's limit, made
// of runs that the layout cannot break (digits, letters joined by no-break
// spaces), of short words, and of wide characters.
TEST_F(WindowAbuseTest, AMessageOfAFullBoxFitsOnTheScreen) {
  ASSERT_FALSE(blocks_.empty());
  Block& block = blocks_.front();
  struct Filler {
    const char* name;
    QString unit;
  };
  const Filler fillers[] = {
      {"digits", QStringLiteral("7")},
      {"no-break spaces", QStringLiteral("x\u00A0")},
      {"figure and narrow no-break spaces", QStringLiteral("x\u2007y\u202F")},
      {"short words", QStringLiteral(" x")},
      {"markup", QStringLiteral("<b>&amp;</b>")},
      {"wide characters", QStringLiteral("\u65E5\u672C")},
      {"emoji", QStringLiteral("\U0001F600")},
  };
  for (const Filler& filler : fillers) {
    QString text;
    while (text.size() < block.nBox->maxLength()) text += filler.unit;
    text.truncate(block.nBox->maxLength() - 1);
    if (text.back().isHighSurrogate()) text.chop(1);
    text += QLatin1Char('x');
    block.nBox->setText(text);
    if (block.kBox != nullptr) block.kBox->setText(QStringLiteral("1"));
    const auto seen =
        testing::RunExpectingErrorBox([&] { QTest::mouseClick(block.button, Qt::LeftButton); });
    ASSERT_TRUE(seen.shown) << filler.name;
    EXPECT_EQ(ShownTextProblem(seen.text, QStringLiteral("'") + block.nBox->text() +
                                              QStringLiteral("' is not a valid integer value.")),
              "")
        << filler.name;
    ASSERT_TRUE(seen.screen.isValid());
    EXPECT_LE(seen.size.width(), seen.screen.width()) << filler.name;
    EXPECT_LE(seen.size.height(), seen.screen.height()) << filler.name;
    EXPECT_EQ(block.resultBox->text(), block.expectedResult);
  }
}

}  // namespace
}  // namespace combcalc
