#pragma once

#include "platform/FolderItem.h"

#include <QStringList>
#include <optional>

// The full backup of the Pro Tools preference items into a new dated folder of the master
// backup folder.
namespace Corvane {

// Makes the next free backup folder of today, "YYYY-MM-DD Backup NNNN" (0001 to 9999), inside
// the master backup folder, with its empty subfolder tree. Nothing when the master backup folder
// is unset or missing (a link that leads nowhere is missing), or when every number of the day is
// taken. A folder that cannot be made is reported in a message box; the backup folder is
// returned all the same (it may then not exist).
std::optional<FolderItem> BuildBackupFolders();

// What a backup run did: whether it made a backup folder with its whole subfolder tree to copy
// into, and its failure entries. Without one (no master backup folder, or the folder or its tree
// could not be made) the entries say why, or name the items that then could not be copied; with
// one they name the items that could not be copied.
struct BackupResult {
    bool madeBackupFolder = false;
    QStringList entries;
};

// Copies the 17 backup items into a new backup folder, logging each one. The default master
// backup folder is made first when nothing stands there yet; a chosen one never is. Only file
// errors are caught; an item whose base folder the system cannot name fails like one.
BackupResult MakeBackup();

// MakeBackup's entries alone: one per failed item, empty when every item was copied or absent.
QStringList BackupPrefs();

} // namespace Corvane
