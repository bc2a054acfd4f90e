#pragma once

#include "platform/FolderItem.h"

#include <QStringList>
#include <optional>

// The full backup of the Pro Tools preference items into a new dated folder of the master
// backup folder.
namespace Corvane {

// Makes the next free backup folder of today, "YYYY-MM-DD Backup NNNN" (0001 to 9999), inside
// the master backup folder, with its empty subfolder tree. Nothing when the master backup folder
// is unset or missing, or when every number of the day is taken. A folder that cannot be made is
// reported in a message box; the backup folder is returned all the same (it may then not exist).
std::optional<FolderItem> BuildBackupFolders();

// Copies the 17 backup items into a new backup folder, logging each one. Returns one entry per
// failed item, empty when every item was copied or absent. Only file errors are caught.
QStringList BackupPrefs();

} // namespace Corvane
