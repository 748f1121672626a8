// What assistive technology hears from the window, read through Qt's
// accessibility interface as a screen reader reads it: every name holds what
// its control shows and what the control belongs to, no two names are alike,
// every box and button is described, and all of it is in Russian by default
// and in English for an English user, while nothing visible changes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <memory>

#include "tests/window/window_fixture.h"
#include "window/accessible_language.h"

namespace combcalc {
namespace {

using testing::MainWindowTest;

QString AccessibleText(QWidget* control, QAccessible::Text kind) {
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
  EXPECT_NE(spoken, nullptr) << control->objectName().toStdString();
  return spoken != nullptr ? spoken->text(kind) : QString();
}

// The caption a control shows, or an empty text for a box.
QString Caption(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
  return {};
}

// The bar labels and the n\k corner may say in words what they draw.
bool MaySayItsCaptionInWords(const QString& caption) {
  return caption == QLatin1String("_") || caption == QLatin1String("n\\k");
}

// "OK" in "OK: сочетания" and "*k" in "верхний индекс *k: ..." stand as words;
// "n" in "nothing" does not.
bool ContainsAsWord(const QString& text, const QString& word) {
  for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    const qsizetype end = at + word.size();
    const bool startsWord = at == 0 || !text.at(at - 1).isLetterOrNumber();
    const bool endsWord = end == text.size() || !text.at(end).isLetterOrNumber();
    if (startsWord && endsWord) return true;
  }
  return false;
}

bool HasCyrillic(const QString& text) {
  for (const QChar c : text) {
    if (c.script() == QChar::Script_Cyrillic) return true;
  }
  return false;
}

// Makes the application speak the language for uiLanguages and lets every
// widget see the change, as the event loop would.
void Speak(const QStringList& uiLanguages, const char* expected) {
  EXPECT_EQ(InstallAccessibleLanguage(uiLanguages), QLatin1String(expected));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

struct Language {
  const char* uiLanguage;
  const char* spoken;
  bool cyrillic;  // whether the names' own words are Cyrillic
};

void PrintTo(const Language& language, std::ostream* out) {
  *out << language.uiLanguage;
}

const Language kRussian{"ru-RU", "ru", true};
const Language kEnglish{"en-US", "en", false};

// The window switched to a language after it was built, and back to the
// tests' own Russian (tests/window/gui_test_main.cpp) afterwards.
class AccessibleTextTest : public MainWindowTest {
 protected:
  void TearDown() override { Speak({QStringLiteral("ru-RU")}, "ru"); }

  QWidgetList Controls() const { return form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }
};

class AccessibleTextInEachLanguageTest : public AccessibleTextTest,
                                         public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    AccessibleTextTest::SetUp();
    Speak({QString::fromLatin1(GetParam().uiLanguage)}, GetParam().spoken);
  }
};

TEST_P(AccessibleTextInEachLanguageTest, EveryNameHoldsItsCaptionAndIsTheOnlyOneOfItsKind) {
  const QWidgetList controls = Controls();
  ASSERT_EQ(controls.size(), 103);
  QSet<QString> names;
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    const QString name = AccessibleText(control, QAccessible::Name);
    const QString caption = Caption(control);
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names.insert(name);
    EXPECT_FALSE(AccessibleText(control, QAccessible::Description).isEmpty());
    if (caption.isEmpty()) continue;
    // The name says what the control belongs to, not just what it shows.
    EXPECT_GT(name.size(), caption.size() + 2) << name.toStdString();
    if (!MaySayItsCaptionInWords(caption)) {
      EXPECT_TRUE(ContainsAsWord(name, caption)) << name.toStdString();
    }
  }
}

TEST_P(AccessibleTextInEachLanguageTest, NamesAndDescriptionsAreInTheSpokenLanguage) {
  for (QWidget* control : Controls()) {
    SCOPED_TRACE(control->objectName().toStdString());
    // A Cyrillic caption is what the user sees, in every language.
    QString name = AccessibleText(control, QAccessible::Name);
    name.remove(Caption(control));
    EXPECT_EQ(HasCyrillic(name), GetParam().cyrillic) << name.toStdString();
    const QString description = AccessibleText(control, QAccessible::Description);
    EXPECT_EQ(HasCyrillic(description), GetParam().cyrillic) << description.toStdString();
  }
}

TEST_P(AccessibleTextInEachLanguageTest, CaptionsStayThoseOfTheWindow) {
  QMap<QString, QString> spokenLanguageCaptions;
  for (const QWidget* control : Controls()) {
    spokenLanguageCaptions.insert(control->objectName(), Caption(control));
  }
  const QString title = form_->windowTitle();
  Speak({QStringLiteral("ru")}, "ru");
  for (const QWidget* control : Controls()) {
    EXPECT_EQ(Caption(control), spokenLanguageCaptions.value(control->objectName()))
        << control->objectName().toStdString();
  }
  EXPECT_EQ(title, QStringLiteral("Калькулятор для зеблонки"));
  EXPECT_EQ(form_->windowTitle(), title);
}

INSTANTIATE_TEST_SUITE_P(RussianAndEnglish, AccessibleTextInEachLanguageTest,
                         ::testing::Values(kRussian, kEnglish));

struct SpokenText {
  const char* control;
  QAccessible::Text kind;
  const char* russian;
  const char* english;
};

// clang-format off
const SpokenText kSpokenTexts[] = {
    {"Button1", QAccessible::Name, "OK: размещения с повторениями", "OK: arrangements with repetition"},
    {"Button6", QAccessible::Name, "OK: беспорядки", "OK: derangements"},
    {"Edit7", QAccessible::Name, "k: сочетания", "k: combinations"},
    {"Edit8", QAccessible::Name, "n: сочетания", "n: combinations"},
    {"Edit9", QAccessible::Name, "результат: сочетания", "result: combinations"},
    {"Label1", QAccessible::Name, "буква A: размещения с повторениями",
     "letter A: arrangements with repetition"},
    {"Label4", QAccessible::Name, "черта над буквой A: размещения с повторениями",
     "bar over the letter A: arrangements with repetition"},
    {"Label24", QAccessible::Name, "нижний индекс n: различимые предметы, различимые ящики, без пустых",
     "lower index n: distinguishable objects, distinguishable boxes, none empty"},
    {"Label25", QAccessible::Name, "верхний индекс *k: различимые предметы, различимые ящики, без пустых",
     "upper index *k: distinguishable objects, distinguishable boxes, none empty"},
    {"Panel1", QAccessible::Name, "различимые ящики: столбец блоков U и T",
     "различимые ящики: column of the U and T blocks"},
    {"Panel4", QAccessible::Name, "НЕ РА, неразличимые предметы: строка блоков T и W",
     "НЕ РА, identical objects: row of the T and W blocks"},
    {"Panel5", QAccessible::Name, "угол таблицы: по строкам предметы n, по столбцам ящики k",
     "table corner: objects n by rows, boxes k by columns"},
    {"Button3", QAccessible::Description,
     "Вычисляет результат. Число сочетаний из n по k: неупорядоченных выборок k предметов из n без повторений.",
     "Computes the result. The number of combinations of k out of n: unordered selections of k of n things without repetition."},
    {"Edit35", QAccessible::Description,
     "Результат, только для чтения. Число раскладок n различимых предметов по k неразличимым ящикам без пустых ящиков: число Стирлинга второго рода.",
     "The result, read-only. The number of ways to put n distinguishable objects into k identical boxes with no box empty: the Stirling number of the second kind."},
};
// clang-format on

TEST_F(AccessibleTextTest, ControlsSayWhatTheyShowAndWhatTheyBelongTo) {
  for (const bool english : {false, true}) {
    Speak({english ? QStringLiteral("en") : QStringLiteral("ru")}, english ? "en" : "ru");
    for (const SpokenText& spoken : kSpokenTexts) {
      EXPECT_EQ(AccessibleText(Find(QString::fromLatin1(spoken.control)), spoken.kind),
                QString::fromUtf8(english ? spoken.english : spoken.russian))
          << spoken.control;
    }
  }
}

TEST_F(AccessibleTextTest, AWindowBuiltAfterTheChoiceSpeaksTheChosenLanguage) {
  Speak({QStringLiteral("en-GB")}, "en");
  const auto english = std::make_unique<TForm1>();
  EXPECT_EQ(
      AccessibleText(english->findChild<QWidget*>(QStringLiteral("Button3")), QAccessible::Name),
      QStringLiteral("OK: combinations"));
}

TEST(AccessibleLanguageTest, TheEnglishTranslationIsBuiltIn) {
  EXPECT_EQ(TranslatedAccessibleLanguages(), QStringList{QStringLiteral("en")});
}

TEST(AccessibleLanguageTest, TheFirstLanguageTheUserNamesThatTheWindowSpeaksWins) {
  const QStringList english{QStringLiteral("en")};
  struct Case {
    QStringList uiLanguages;
    QStringList translated;
    const char* expected;
  };
  const Case kCases[] = {
      {{"ru-RU", "ru-Cyrl-RU", "ru"}, english, "ru"},
      {{"en-US", "en-Latn-US", "en"}, english, "en"},
      {{"en_GB"}, english, "en"},
      {{"EN"}, english, "en"},
      // Russian first: English is only the user's fallback.
      {{"ru", "ru-Cyrl-RU", "ru-RU", "en", "en-Latn-US", "en-US"}, english, "ru"},
      // German has no translation; the user's fallback has.
      {{"de", "de-Latn-DE", "de-DE", "en", "en-Latn-US", "en-US"}, english, "en"},
      // A user whom the window does not speak hears English, not Russian.
      {{"de-DE", "de-Latn-DE", "de"}, english, "en"},
      {{"de-DE", "fr-FR"}, english, "en"},
      {{"fr-FR", "ru"}, english, "ru"},
      // ... and Russian where English is not built in.
      {{"de-DE"}, {}, "ru"},
      // The C library's locales name no language: the window's own.
      {{"C"}, english, "ru"},
      {{"POSIX"}, english, "ru"},
      {{"c", "POSIX"}, english, "ru"},
      {{}, english, "ru"},
      {{"C", "de-DE"}, english, "en"},
      // Codes that merely begin like one the window speaks, or like "C".
      {{"rus"}, english, "en"},
      {{"rue", "en"}, english, "en"},
      {{"ca-ES"}, english, "en"},
      {{"fr_FR.UTF-8@euro"}, english, "en"},
      {{"C.UTF-8"}, english, "ru"},
      {{""}, english, "ru"},
      {{"eng"}, english, "en"},
      {{"enx", "ru"}, english, "ru"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ChooseAccessibleLanguage(c.uiLanguages, c.translated), QLatin1String(c.expected))
        << c.uiLanguages.join(QLatin1Char(',')).toStdString() << " with "
        << c.translated.join(QLatin1Char(',')).toStdString();
  }
}

// Qt's own texts, such as the boxes' context menu, follow the same choice:
// Russian from Qt's qtbase_ru translation for a Russian user or the C
// locale, Qt's English otherwise.
TEST_F(AccessibleTextTest, TheContextMenuSpeaksTheChosenLanguage) {
  struct Case {
    const char* uiLanguage;
    const char* spoken;
    bool cyrillic;
  };
  const Case kCases[] = {
      {"ru-RU", "ru", true}, {"en-US", "en", false}, {"de-DE", "en", false}, {"C", "ru", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.uiLanguage);
    Speak({QString::fromLatin1(c.uiLanguage)}, c.spoken);
    for (const char* box : {"Edit7", "Edit9"}) {
      const std::unique_ptr<QMenu> menu(
          Find<QLineEdit>(QString::fromLatin1(box))->createStandardContextMenu());
      int items = 0;
      for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        ++items;
        EXPECT_EQ(HasCyrillic(action->text()), c.cyrillic) << action->text().toStdString();
      }
      EXPECT_GE(items, 2) << box;
    }
  }
}

// The top of the tree is a window (a frame to AT-SPI), named by the
// window's caption in every language, holding the 103 controls.
TEST_F(AccessibleTextTest, TheWindowIsAFrameNamedByItsCaption) {
  for (const char* uiLanguage : {"ru", "en"}) {
    Speak({QString::fromLatin1(uiLanguage)}, uiLanguage);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Калькулятор для зеблонки"));
    EXPECT_EQ(window->childCount(), 103);
    QAccessibleInterface* application = window->parent();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->role(), QAccessible::Application);
    EXPECT_GE(application->indexOfChild(window), 0);
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(Find(QStringLiteral("Button3")));
    EXPECT_EQ(button->parent(), window);
    EXPECT_EQ(window->child(window->indexOfChild(button)), button);
  }
}

}  // namespace
}  // namespace combcalc
