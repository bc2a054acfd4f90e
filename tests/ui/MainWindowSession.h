#pragma once

#include "EngineSession.h"
#include "ThrowAwayEnvironment.h"
#include "app/App.h"
#include "platform/Dialogs.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QPointer>
#include <ostream>

// A throw-away home with what start-up sets up before the main window (settings store, log,
// master backup folder). The window is made on request and deleted at the end, without its
// closing step, unless a test closes it itself.
class MainWindowSession {
  public:
    MainWindowSession() : session_(environment) {
        Dialogs::ClearShownMessages();
        // Closing a window in a test must not end the test's event loop.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    ~MainWindowSession() {
        delete window_.data();
        App::CustomMainWinSize = false;
        App::CustomMainWinPos = false;
    }

    MainWindow *Window() {
        if (!window_)
            window_ = MainWindow::instance();
        return window_;
    }
    SettingsStore &Store() { return *App::UserDefaults; }
    QStringList RunLog() const { return session_.RunLog(); }
    // The texts the engines showed in message boxes of their own, oldest first.
    QStringList EngineMessages() const { return session_.messages; }

    ThrowAwayEnvironment environment;

  private:
    EngineSession session_;
    QPointer<MainWindow> window_;
};

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

// Where a control stands in the window's content area.
inline QRect ContentRect(MainWindow *window, const QWidget *control) {
    return {control->mapTo(window->centralWidget(), QPoint(0, 0)), control->size()};
}
