#pragma once

#include "platform/FolderItem.h"

#include <optional>

namespace Corvane {
// The folder that holds every backup, one backup folder directly inside it. Set at start-up
// and by the Backup page's folder chooser; empty until then.
extern std::optional<FolderItem> MasterBackupFolder;

// "Corvane 2" in the user's Documents folder: the master backup folder when none was chosen.
// Nothing when the system has no Documents folder.
std::optional<FolderItem> DefaultMasterBackupFolder();
} // namespace Corvane
