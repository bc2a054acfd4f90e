#pragma once

#include "platform/FolderItem.h"

#include <QString>
#include <QStringList>
#include <optional>

// Puts the items of one backup (a folder directly inside the master backup folder) back over
// the live Pro Tools preference files and folders, all at once or one item at a time.
//
// Every restore routine refuses a backup name that is empty, ".", "..", holds a "/", or names no
// existing folder of an existing master backup folder: it raises IOException with the text of
// kBackupFolderDoesntExist and the number -1 before touching anything. An item that the backup
// lacks is skipped quietly. A copy that fails, a live folder that is missing or blocked by a
// file, and a live base folder the system cannot name all raise IOException. The single-item
// routines neither log nor catch; RestorePrefs logs and turns each failure into an entry.
namespace Corvane {

// Makes the live folders that the restores write into when they are missing: "Pro Tools" in the
// shared documents folder, and "Avid/Pro Tools" in the user's Preferences folder with every
// missing folder between it and the home folder. A folder that cannot be made is shown through
// Notifier (kFailedBuildRestoreFolders, a line end, the message, kErrorLabel, the number), once
// per step, and within one full restore each such text only once; the routine never throws an
// IOException.
void BuildRestoreFolders();

// Copies `source`, an item of a backup, into `destination`, the live folder that holds its
// namesake: a file replaces the live file, a folder is merged into the live folder. A live folder
// or item that is a link is followed (FollowLinks: in the shared folder only a link of this user
// or of root), and the restore writes where it leads. Nothing happens when `source` is missing.
// With no destination: IOException kRestoreItemNil, -1. A destination that is not an existing
// folder, a source that cannot be looked up, a refused link and every failure of the copy raise
// IOException.
void RestorePrefItem(const std::optional<FolderItem> &source, const std::optional<FolderItem> &destination);

// One item each, from `backupName` back to its live place.
void Restore03MIDISetup(const QString &backupName);
void Restore06ProToolsPrefs(const QString &backupName);
// Every entry of the backup's Avid/Pro Tools folder whose name ends with ".pio" (any case).
// Copies the rest when one fails, then raises the first failure.
void Restore07LastUsedandCarbonPIO(const QString &backupName);
void Restore09DSIPrefs(const QString &backupName);
void Restore10ProToolsPlist(const QString &backupName);
void Restore12MiscSettings(const QString &backupName);
void Restore13InstalledAAXPluginsOld(const QString &backupName);
void Restore15Workspace(const QString &backupName);
// The nine Pro Tools documents folders, in catalogue order, merged into Documents/"Pro Tools"
// (made, with Documents itself, when missing). The first failure ends the routine; the folders
// before it stay restored.
void Restore101ProToolsDocuments(const QString &backupName);

// Restores the whole backup: builds the live folders, then runs the nine routines, logging each
// step's line and "Done" or "Failed". Returns one failure entry per failed step (its failure
// text, a line end, the message, kErrorLabel, the number), empty when all went well; for a
// refused backup name only the entry kBackupFolderDoesntExist, with nothing touched or logged.
QStringList RestorePrefs(const QString &backupName);

} // namespace Corvane
