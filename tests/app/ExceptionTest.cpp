/*
 * Checks that an exception thrown inside an event handler is caught when the event is delivered,
 * instead of ending the run, and that its text reaches both a shown message and the log file.
 */
#include "ThrowAwayEnvironment.h"
#include "app/App.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {
class ThrowingObject : public QObject {
  public:
    // Throws on every event it gets, so any delivery to it takes the escape path.
    bool event(QEvent *) override { throw IOException("Disk went away", 5); }
};
} // namespace

TEST(ExceptionTest, AnErrorEscapingAHandlerIsLoggedAndShownNotFatal) {
    ThrowAwayEnvironment environment;
    App::UserDefaults = std::make_unique<SettingsStore>();
    App::InitFolders();
    // Cleared first, so the single expected message below can only come from this event.
    Dialogs::ClearShownMessages();

    ThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&object, &event));

    ASSERT_EQ(Dialogs::ShownMessages().size(), 1);
    EXPECT_TRUE(Dialogs::ShownMessages().first().contains("Disk went away"));
    EXPECT_TRUE(
        ReadFile(environment.ApplicationData() / "Corvane 2" / "Corvane 2.log").contains("Disk went away"));
    App::CloseLog();
}
