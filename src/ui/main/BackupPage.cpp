#include "MainWindow.h"

#include "app/MasterBackupFolder.h"
#include "platform/Dialogs.h"
#include "preferences/Backup.h"

#include <QDir>

// The Backup page: a full backup now, the choice of the master backup folder and its shortcut.

void MainWindow::ButtonBackupPreferences_Pressed(QPushButton *button) {
    QStringList results;
    {
        BusyControl busy(button);
        results = Corvane::BackupPrefs();
        GetSnapshotList();
    }
    ShowResults(QStringLiteral("Backed Up Items"), results);
}

void MainWindow::ButtonBackupPath_Pressed(QPushButton *) {
    const QString start = Corvane::MasterBackupFolder ? Corvane::MasterBackupFolder->NativePath() : QString();
    const std::optional<QString> chosen = Dialogs::ChooseFolder(start, this);
    // Only a folder that is there, named by a whole path (the next start reads only such a path).
    if (!chosen || !QDir::isAbsolutePath(*chosen))
        return;
    const FolderItem folder(*chosen);
    if (!folder.ResolvesToFolder())
        return;
    Corvane::MasterBackupFolder = folder;
    ButtonBackupPath()->setText(CaptionText(folder.NativePath()));
    // The button's caption is a path: name the step that failed instead.
    RunGuarded(QStringLiteral("Listing the backups"), [this] { GetSnapshotList(); });
}

void MainWindow::ButtonOpenCorvane_Pressed(QPushButton *) {
    const QString master =
        Corvane::MasterBackupFolder ? Corvane::MasterBackupFolder->NativePath() : QString();
    if (!OpenFolderInFileManager(master))
        Dialogs::MessageBox(kFailedOpenCorvane2BackupFolder(), this);
}
