#include "EngineSession.h"
#include "OffscreenScreen.h"
#include "PluginBundleBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "app/Application.h"
#include "app/MasterBackupFolder.h"
#include "platform/Dialogs.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QTemporaryFile>
#include <cstdio>

// Renders every page of the main window offscreen at the design size and at 1000 x 500, as a
// first start on a Mac shows it, into PNG files in the folder given (docs/screenshots by default);
// then the Plug-ins page once more after a scan of a sample tree of plug-ins, with a row selected.
int main(int argc, char **argv) {
    QTemporaryFile screens;
    if (!UseOneOffscreenScreen(screens))
        return 2;
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);

    ThrowAwayEnvironment environment;
    EngineSession session(environment);
    Corvane::MasterBackupFolder = FolderItem(QStringLiteral("/Users/engineer/Documents/Corvane 2"));
    MainWindow *window = MainWindow::instance();
    window->ProToolsTimer_Action(window->ProToolsTimer());
    const char *const pages[] = {"simple", "advanced", "backup", "restore", "plugins", "folders"};
    for (const QSize content : {QSize(800, 370), QSize(1000, 500)}) {
        window->resize(window->size() + (content - window->centralWidget()->size()));
        for (int page = 0; page < 6; ++page) {
            window->MainToolbar1()->ButtonAt(page)->trigger();
            QCoreApplication::processEvents();
            const QString file = QString("%1/%2-%3x%4.png")
                                     .arg(folder, pages[page])
                                     .arg(content.width())
                                     .arg(content.height());
            if (!window->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
        }
    }
    PluginBundleBuilder::WriteSamplePlugins(environment.SystemRoot(), environment.Home(), 60);
    window->MainToolbar1()->ButtonAt(4)->trigger();
    window->PopupMenuSearchType()->setCurrentIndex(5);
    window->ButtonScanAAXPlugins()->click();
    window->ListBoxPlugins()->SetSelectedRowIndex(2);
    for (const QSize content : {QSize(800, 370), QSize(1000, 500)}) {
        window->resize(window->size() + (content - window->centralWidget()->size()));
        QCoreApplication::processEvents();
        const QString file =
            QString("%1/plugins-scanned-%2x%3.png").arg(folder).arg(content.width()).arg(content.height());
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    delete window;
    return 0;
}
