#pragma once

#include "platform/FolderItem.h"

#include <optional>

namespace Corvane {
// The folder that holds every backup, one backup folder directly inside it. Set at start-up
// and by the Backup page's folder chooser; empty until then.
extern std::optional<FolderItem> MasterBackupFolder;
} // namespace Corvane
