#include "MainWindow.h"

#include "app/MasterBackupFolder.h"
#include "platform/Dialogs.h"
#include "preferences/Messages.h"
#include "preferences/Restore.h"
#include "ui/AdvancedRestoreWindow.h"

// The Restore page and its list of backups.

namespace {

// The selected row's text; empty when no row is selected.
QString SelectedBackup(const QComboBox *list) {
    return list->currentIndex() >= 0 ? list->currentText() : QString();
}

// Whether `name` still names a folder directly inside the master backup folder.
bool BackupStillThere(const QString &name) {
    if (!Corvane::MasterBackupFolder || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return false;
    return Corvane::MasterBackupFolder->Child(name).ResolvesToFolder();
}

} // namespace

void MainWindow::GetSnapshotList() {
    QComboBox *list = PopupSnapshot();
    QPushButton *restore = ButtonRestorePreferences();
    list->clear();
    // Disabled until the list is filled, so that a listing that fails leaves it disabled.
    restore->setEnabled(false);
    QStringList names;
    // A master backup folder that is missing, or is no folder, holds no backups.
    if (Corvane::MasterBackupFolder && Corvane::MasterBackupFolder->ResolvesToFolder()) {
        for (const FolderItem &child : Corvane::MasterBackupFolder->Children()) {
            // A link to a folder counts as a folder.
            if (child.ResolvesToFolder())
                names << child.Name();
        }
    }
    names.sort();
    list->addItems(names);
    list->setCurrentIndex(list->count() - 1);
    restore->setEnabled(list->count() > 0);
}

void MainWindow::ButtonRestorePreferences_Pressed(QPushButton *button) {
    if (!Dialogs::Confirm(kConfirmRestorePreferences(), kPreferencesOverwriteWarning(), QStringLiteral("Ok"),
                          this))
        return;
    QStringList results;
    bool vanished = false;
    {
        BusyControl busy(button);
        const QString backupName = SelectedBackup(PopupSnapshot());
        // The list may be older than the folder: a backup removed or renamed since is not
        // handed to the restore.
        if (BackupStillThere(backupName))
            results = Corvane::RestorePrefs(backupName);
        else
            vanished = true;
    }
    if (vanished) {
        results << Corvane::kBackupFolderDoesntExist();
        GetSnapshotList();
    }
    ShowResults(QStringLiteral("Restored Items"), results);
}

void MainWindow::ButtonAdvancedRestore_Pressed(QPushButton *) {
    AdvancedRestoreWindow::ShowFor(SelectedBackup(PopupSnapshot()), this);
}
