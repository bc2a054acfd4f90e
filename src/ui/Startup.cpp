#include "Startup.h"

#include "app/Application.h"
#include "platform/Dialogs.h"
#include "platform/Notifier.h"
#include "platform/QuitSignals.h"
#include "ui/DeferredStandardIcons.h"
#include "ui/MainMenuBar.h"
#include "ui/main/MainWindow.h"

#include <QStyleFactory>

void StartProgram() {
    // Installed first: a request to end that arrives during start-up is answered once the event
    // loop runs, never by the default action of killing the process.
    QuitOnTerminationSignals([] { QCoreApplication::quit(); });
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
}
