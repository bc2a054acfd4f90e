#include "Startup.h"

#include "app/Application.h"
#include "platform/Dialogs.h"
#include "platform/Notifier.h"
#include "platform/QuitSignals.h"
#include "ui/DeferredStandardIcons.h"
#include "ui/MainMenuBar.h"
#include "ui/main/MainWindow.h"

#include <QStyleFactory>
#include <QThreadPool>
#include <latch>
#include <memory>

namespace {

// Drawing spreads large fills over the global thread pool, and the first drawing that does so waits
// for the pool's threads to start: milliseconds on the window's first frame. One pool thread
// starts the others, and they meet once all run, while the window is built.
void StartThreadPool() {
    QThreadPool *pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    if (count < 2)
        return;
    auto allRunning = std::make_shared<std::latch>(count);
    pool->start([pool, count, allRunning] {
        for (int thread = 1; thread < count; ++thread)
            pool->start([allRunning] { allRunning->arrive_and_wait(); });
        allRunning->arrive_and_wait();
    });
}

} // namespace

void StartProgram() {
    // Installed first: a request to end that arrives during start-up is answered once the event
    // loop runs, never by the default action of killing the process.
    QuitOnTerminationSignals([] { QCoreApplication::quit(); });
    StartThreadPool();
    // The style chosen for the application (-style and QT_STYLE_OVERRIDE included), with the
    // pictures of the icons that rarely show read at their first use.
    if (QStyle *chosen = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new DeferredStandardIcons(chosen));
    // What the engines have to tell the user appears in a message box.
    Notifier::SetHandler([](const QString &text) { Dialogs::MessageBox(text); });
    if (Application *application = App::instance())
        application->SetMenuBar(MainMenuBar::instance());
    App::Event_Opening();
    MainWindow::instance();
}
