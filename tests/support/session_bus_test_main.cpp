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
    if (!screens.open())
        return 2;
    screens.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
