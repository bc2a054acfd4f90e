#include "SessionBus.h"
#include "WindowTestMain.h"

#include <QByteArray>

// As the window tests' main, on a session bus of the process's own: whatever a test asks of the
// desktop over D-Bus reaches only what the test put on that bus, never the machine's file manager.
// Without dbus-daemon the process has no session bus at all.
int main(int argc, char **argv) {
    PrivateSessionBus bus;
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            bus.Started() ? bus.Address().toUtf8() : QByteArray("unix:path=/nonexistent/corvane-test-bus"));
    return RunWindowTests(argc, argv);
}
