// What a screen reader is told when a result is written, caught where Qt
// hands it to the platform's accessibility bridge: the result box's text
// change, then the window's notification that says the new text, which a
// screen reader speaks while the focus stays on the OK button. An error
// tells nothing new.
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <algorithm>
#include <vector>

#include "tests/window/window_fixture.h"
#include "window/result_announcement.h"

namespace combcalc {
namespace {

using testing::MainWindowTest;
using testing::RunExpectingErrorBox;
using testing::RunExpectingNoBox;

struct SeenEvent {
  QAccessible::Event type;
  QObject* object;
  QString insertedText;  // of a text event
  QString name;          // of the event's object, as the event went out
};

std::vector<SeenEvent>& SeenEvents() {
  static std::vector<SeenEvent> seen;
  return seen;
}

void Record(QAccessibleEvent* event) {
  SeenEvent seen{event->type(), event->object(), {}, {}};
  if (event->type() == QAccessible::TextUpdated) {
    seen.insertedText = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
  } else if (event->type() == QAccessible::TextInserted) {
    seen.insertedText = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
  }
  if (QAccessibleInterface* spoken = event->accessibleInterface()) {
    seen.name = spoken->text(QAccessible::Name);
  }
  SeenEvents().push_back(seen);
}

QPlatformAccessibility* PlatformAccessibility() {
  return QGuiApplicationPrivate::platformIntegration()->accessibility();
}

// Accessibility switched on as a screen reader's bridge switches it on, and
// every event it sends recorded; a test's events start after SetUp.
class ResultAnnouncementTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NE(PlatformAccessibility(), nullptr);
    PlatformAccessibility()->setActive(true);
    previousHandler_ = QAccessible::installUpdateHandler(Record);
    Type(QStringLiteral("Edit7"), QStringLiteral("2"));
    Type(QStringLiteral("Edit8"), QStringLiteral("5"));
    SeenEvents().clear();
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(previousHandler_);
    PlatformAccessibility()->setActive(false);
    SeenEvents().clear();
  }

  // The events of one kind for one object, in the order they went out.
  static std::vector<SeenEvent> Seen(QAccessible::Event type, const QObject* object) {
    std::vector<SeenEvent> seen;
    std::copy_if(SeenEvents().begin(), SeenEvents().end(), std::back_inserter(seen),
                 [&](const SeenEvent& e) { return e.type == type && e.object == object; });
    return seen;
  }
  static qsizetype PositionOf(QAccessible::Event type, const QObject* object) {
    const auto found = std::find_if(SeenEvents().begin(), SeenEvents().end(), [&](const auto& e) {
      return e.type == type && e.object == object;
    });
    return found == SeenEvents().end() ? -1 : found - SeenEvents().begin();
  }
  static bool IsTextEvent(const SeenEvent& e) {
    return e.type == QAccessible::TextUpdated || e.type == QAccessible::TextInserted;
  }

  QAccessible::UpdateHandler previousHandler_ = nullptr;
};

TEST_F(ResultAnnouncementTest, AClickTellsTheBoxsNewTextThenANotificationSaysIt) {
  QLineEdit* result = Box(QStringLiteral("Edit9"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  ASSERT_EQ(result->text(), QStringLiteral("10"));

  qsizetype lastBoxText = -1;
  for (qsizetype at = 0; at < qsizetype(SeenEvents().size()); ++at) {
    if (IsTextEvent(SeenEvents()[at]) && SeenEvents()[at].object == result) lastBoxText = at;
  }
  ASSERT_GE(lastBoxText, 0);
  EXPECT_EQ(SeenEvents()[lastBoxText].insertedText, QStringLiteral("10"));

  const ResultAnnouncer* announcer = FindResultAnnouncer(form_.get());
  ASSERT_NE(announcer, nullptr);
  const std::vector<SeenEvent> shown = Seen(QAccessible::ObjectShow, announcer);
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown.front().name, QStringLiteral("10"));
  // A screen reader that reads the box on hearing the notification finds
  // the new text already there.
  EXPECT_LT(lastBoxText, PositionOf(QAccessible::ObjectShow, announcer));
}

TEST_F(ResultAnnouncementTest, TheSameResultTwiceIsAnnouncedTwice) {
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  const ResultAnnouncer* announcer = FindResultAnnouncer(form_.get());
  ASSERT_NE(announcer, nullptr);
  const std::vector<SeenEvent> shown = Seen(QAccessible::ObjectShow, announcer);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown.back().name, QStringLiteral("10"));
  // Hidden in between, so that the second showing is a change too.
  EXPECT_EQ(Seen(QAccessible::ObjectHide, announcer).size(), 1U);
}

TEST_F(ResultAnnouncementTest, EachBlockAnnouncesItsOwnResult) {
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  Type(QStringLiteral("Edit17"), QStringLiteral("4"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button6")); });
  const ResultAnnouncer* announcer = FindResultAnnouncer(form_.get());
  ASSERT_NE(announcer, nullptr);
  const std::vector<SeenEvent> shown = Seen(QAccessible::ObjectShow, announcer);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown.front().name, QStringLiteral("10"));
  EXPECT_EQ(shown.back().name, Box(QStringLiteral("Edit18"))->text());
  EXPECT_EQ(shown.back().name, QStringLiteral("9"));
}

TEST_F(ResultAnnouncementTest, AnErrorAnnouncesNothingAndLeavesTheLastResult) {
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  const ResultAnnouncer* announcer = FindResultAnnouncer(form_.get());
  ASSERT_NE(announcer, nullptr);
  Type(QStringLiteral("Edit7"), QStringLiteral("abc"));
  SeenEvents().clear();
  const auto box = RunExpectingErrorBox([&] { Click(QStringLiteral("Button3")); });
  EXPECT_TRUE(box.shown);
  EXPECT_TRUE(Seen(QAccessible::ObjectShow, announcer).empty());
  EXPECT_TRUE(std::none_of(SeenEvents().begin(), SeenEvents().end(), [&](const SeenEvent& e) {
    return IsTextEvent(e) && e.object == Box(QStringLiteral("Edit9"));
  }));
  EXPECT_EQ(announcer->Text(), QStringLiteral("10"));
}

// The notification is a leaf of the window's tree, found from the window as
// a screen reader walks it, and it reads out the last result.
TEST_F(ResultAnnouncementTest, TheNotificationIsTheWindowsLastChild) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
  ASSERT_NE(window, nullptr);
  const int controls = window->childCount();
  EXPECT_EQ(controls, 103);
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  ASSERT_EQ(window->childCount(), controls + 1);
  QAccessibleInterface* notification = window->child(controls);
  ASSERT_NE(notification, nullptr);
  EXPECT_EQ(notification->object(), FindResultAnnouncer(form_.get()));
  EXPECT_EQ(notification->role(), QAccessible::Notification);
  EXPECT_EQ(notification->text(QAccessible::Name), QStringLiteral("10"));
  EXPECT_EQ(notification->parent(), window);
  EXPECT_EQ(window->indexOfChild(notification), controls);
  EXPECT_EQ(notification->childCount(), 0);
}

}  // namespace
}  // namespace combcalc
