#pragma once

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <memory>

#include <QMenuBar>

// The application object: start-up, the log, the settings store and the quit test.
class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The one application object, or nullptr before start-up has made it.
    static App *instance();

    static QString Version() { return QStringLiteral("2.5.35"); }
    static QString Copyright();
    static QString Description() { return QStringLiteral("Pro Tools preference trashing utility"); }

    // The application's menu bar (the main window shows the same one).
    void SetMenuBar(QMenuBar *menuBar);
    QMenuBar *MenuBar() const { return menuBar_; }

    // Opening: quit with the last window, the settings store, then InitFolders.
    void Event_Opening();
    // True refuses a quit: while the main window's simple-trash button is disabled.
    bool Event_CancelClosing() const;
    // Logs "Closing log..." and closes the log.
    void Event_Closing();

    // The support folder, a new log with its first lines, and the master backup folder.
    static void InitFolders();
    // Appends one time-stamped line to the log; does nothing when no log is open or the log
    // has failed. Never throws.
    static void Log(const QString &message);
    // The log file's path, empty when no log was opened.
    static QString LogFilePath();
    // Closes the log; later Log calls do nothing.
    static void CloseLog();

    static std::unique_ptr<SettingsStore> UserDefaults;
    static bool CustomMainWinSize;
    static bool CustomMainWinPos;

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    QPointer<QMenuBar> menuBar_;
};
