/*
 * Keeps the program-wide state: the settings store, one log file shared by all callers, and the
 * master backup folder. InitFolders needs UserDefaults set first; it closes any earlier log, opens
 * a new one in the support folder and picks the backup folder from the stored setting or the
 * default. Log writes timestamped lines until a write fails or CloseLog runs. Event_Opening runs
 * that set-up, Event_Closing logs and closes, and Event_CancelClosing can hold the close.
 */
#include "App.h"

#include "Application.h"

#include "MasterBackupFolder.h"
#include "platform/StandardFolders.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QWidget>

std::unique_ptr<SettingsStore> App::UserDefaults;
bool App::CustomMainWinSize = false;
bool App::CustomMainWinPos = false;

namespace {

struct LogState {
    std::unique_ptr<QFile> file;
    bool broken = false;
};

// Created on first use and shared by Log, LogFilePath and CloseLog for the life of the process.
LogState &TheLog() {
    static LogState state;
    return state;
}

QWidget *OpenMainWindow() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("MainWindow"))
            return widget;
    }
    return nullptr;
}

} // namespace

QString App::Copyright() {
    return QStringLiteral("\u00A9 2026 Corvane");
}

void App::Event_Opening() {
    QApplication::setQuitOnLastWindowClosed(true);
    UserDefaults = std::make_unique<SettingsStore>();
    InitFolders();
}

// Returns true, keeping the app open, only when the main window exists and its
// ButtonTrashPreferences is found and disabled.
bool App::Event_CancelClosing() {
    const QWidget *mainWindow = OpenMainWindow();
    if (mainWindow == nullptr)
        return false;
    const auto *button = mainWindow->findChild<QAbstractButton *>("ButtonTrashPreferences");
    return button != nullptr && !button->isEnabled();
}

void App::Event_Closing() {
    Log("Closing log...");
    CloseLog();
}

void App::InitFolders() {
    // Read first; without a store the empty string leads to the default folder.
    const QString storedBackupFolder = UserDefaults ? UserDefaults->stringForKey("Backup Folder") : QString();

    CloseLog();
    // Reopening clears a failure left by the previous log.
    TheLog().broken = false;
    if (const auto supportFolder = MakeSupportFolder()) {
        auto file = std::make_unique<QFile>(supportFolder->Child("Corvane 2.log").NativePath());
        // Truncate starts each log empty; if opening fails, no file is kept and Log writes
        // nothing.
        if (file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            TheLog().file = std::move(file);
            Log("Initialising log...");
            Log("Corvane version: " + Version());
        }
    }

    // An empty or relative stored path falls back to the default folder.
    if (!storedBackupFolder.isEmpty() && QDir::isAbsolutePath(storedBackupFolder)) {
        Corvane::MasterBackupFolder = FolderItem(storedBackupFolder);
        Log("Backup folder set to: " + Corvane::MasterBackupFolder->NativePath());
    } else {
        Corvane::MasterBackupFolder = Corvane::DefaultMasterBackupFolder();
        Log("Backup folder set to default");
    }
}

std::optional<FolderItem> App::MakeSupportFolder() {
    const auto applicationData = SpecialFolder::ApplicationData();
    if (!applicationData)
        return std::nullopt;
    const FolderItem supportFolder = applicationData->Child("Corvane 2");
    if (!supportFolder.Exists()) {
        try {
            QDir().mkpath(applicationData->NativePath());
            supportFolder.CreateFolder();
        } catch (const IOException &) {
            // Without a support folder the run simply has no log.
        }
    }
    // A support folder that is a link to a folder is followed.
    if (!supportFolder.ResolvesToFolder())
        return std::nullopt;
    return supportFolder;
}

void App::Log(const QString &message) {
    LogState &log = TheLog();
    if (!log.file || log.broken)
        return;
    const QString line = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") + '\t' + message + '\n';
    const QByteArray bytes = line.toUtf8();
    // Every line is flushed; a short write or failed flush stops all logging until InitFolders
    // opens a new file.
    if (log.file->write(bytes) != bytes.size() || !log.file->flush())
        log.broken = true;
}

QString App::LogFilePath() {
    return TheLog().file ? TheLog().file->fileName() : QString();
}

void App::CloseLog() {
    if (TheLog().file) {
        TheLog().file->close();
        TheLog().file.reset();
    }
}

Application *App::instance() {
    return qobject_cast<Application *>(QCoreApplication::instance());
}
