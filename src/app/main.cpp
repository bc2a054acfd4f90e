#include "app/App.h"
#include "platform/QuitSignals.h"
#include "ui/MainMenuBar.h"
#include "ui/main/MainWindow.h"

int main(int argc, char *argv[]) {
    // Qt 6 scales for high-resolution screens and follows the system's dark appearance by itself.
    App app(argc, argv);
    app.SetMenuBar(MainMenuBar::instance());
    app.Event_Opening();
    MainWindow::instance();
    QuitOnTerminationSignals([] { QCoreApplication::quit(); });
    return app.exec();
}
