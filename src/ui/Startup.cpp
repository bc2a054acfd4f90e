#include "Startup.h"

#include "app/Application.h"
#include "platform/Dialogs.h"
#include "platform/Notifier.h"
#include "platform/QuitSignals.h"
#include "ui/DeferredStandardIcons.h"
#include "ui/MainMenuBar.h"
#include "ui/main/MainWindow.h"

#include <QStyleFactory>
#include <chrono>
#include <cstdio>

namespace {

// Long enough for a copy that is itself still starting; a busy or hung copy is not waited for.
constexpr auto kRunningCopyWait = std::chrono::seconds(5);

// What a later start asks of the running copy: its window shown, raised and active, and an open
// modal window kept above it.
void BringForward() {
    if (MainWindow *window = MainWindow::openInstance()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace

InstanceRole StartProgram() {
    // Installed first: a request to end that arrives during start-up is answered once the event
    // loop runs, never by the default action of killing the process.
    QuitOnTerminationSignals([] { QCoreApplication::quit(); });
    // Before the log is made anew and the settings are read: a second copy would empty the log
    // that the running one writes.
    if (const auto supportFolder = App::MakeSupportFolder()) {
        const InstanceRole role =
            ClaimSingleInstance(supportFolder->NativePath(), kRunningCopyWait, BringForward);
        if (role == InstanceRole::RunningCopyDidNotAnswer)
            std::fputs("Corvane 2 is already running but does not answer; this copy was not started.\n",
                       stderr);
        if (role != InstanceRole::First)
            return role;
    }
    // The style chosen for the application (-style and QT_STYLE_OVERRIDE included), with the
    // pictures of the icons that rarely show read at their first use.
    if (QStyle *chosen = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new DeferredStandardIcons(chosen));
    // What the engines have to tell the user appears in a message box.
    Notifier::SetHandler([](const QString &text) { Dialogs::MessageBox(text); });
    if (Application *application = App::instance())
        application->SetMenuBar(MainMenuBar::instance());
    App::Event_Opening();
    MainWindow::startInstance();
    return InstanceRole::First;
}
