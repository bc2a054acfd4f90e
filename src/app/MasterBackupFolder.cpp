/*
 * Holds the chosen master backup folder and derives the default one from the Documents folder when
 * there is one.
 */
#include "MasterBackupFolder.h"

#include "platform/StandardFolders.h"

std::optional<FolderItem> Corvane::MasterBackupFolder;

std::optional<FolderItem> Corvane::DefaultMasterBackupFolder() {
    const std::optional<FolderItem> documents = SpecialFolder::Documents();
    if (!documents)
        return std::nullopt;
    return documents->Child("Corvane 2");
}
