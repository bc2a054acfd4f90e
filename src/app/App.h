#pragma once

#include "platform/FolderItem.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <memory>
#include <optional>

class Application;

// The application's shared state and events: the log, the settings store, the remembered window
// changes, start-up and the quit test. Free of widget headers so that the engines can log; the
// application object itself is `Application`.
class App {
  public:
    // The running application object, or nullptr before start-up has made it.
    static Application *instance();

    static QString Version() { return QStringLiteral("2.5.35"); }
    static QString Copyright();
    // The maker's web site, opened from the copyright label and the About box.
    static QString WebSite() { return QStringLiteral("https://www.corvane.example"); }
    static QString Description() { return QStringLiteral("Pro Tools preference trashing utility"); }

    // Opening: quit with the last window, the settings store, then InitFolders.
    static void Event_Opening();
    // True refuses a quit: while the main window's simple-trash button is disabled.
    static bool Event_CancelClosing();
    // Logs "Closing log..." and closes the log.
    static void Event_Closing();

    // The support folder, a new log with its first lines, and the master backup folder.
    static void InitFolders();
    // The support folder, made when it is missing; nullopt when it is not, or does not lead to, a
    // folder.
    static std::optional<FolderItem> MakeSupportFolder();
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
};
