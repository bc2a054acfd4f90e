#include "MasterBackupFolder.h"

std::optional<FolderItem> Corvane::MasterBackupFolder;
