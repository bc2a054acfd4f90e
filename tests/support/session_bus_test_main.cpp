#include "OffscreenScreen.h"
#include "SessionBus.h"
#include "app/Application.h"
#include "platform/Dialogs.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

// As the window tests' main, on a session bus of the process's own: whatever a test asks of the
// desktop over D-Bus reaches only what the test put on that bus, never the machine's file manager.
// Without dbus-daemon the process has no session bus at all.
int main(int argc, char **argv) {
    PrivateSessionBus bus;
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            bus.Started() ? bus.Address().toUtf8() : QByteArray("unix:path=/nonexistent/corvane-test-bus"));
    QTemporaryFile screens;
    if (!UseOneOffscreenScreen(screens))
        return 2;
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
