#pragma once

#include "FolderItem.h"

#include <filesystem>
#include <optional>

// The system's special folders in the macOS layout. Machine-wide folders are built from the
// system root, which CORVANE_SYSTEM_ROOT moves (tests and demos never touch the real /Library).
// Each gives nothing when the system cannot tell where the folder is.
namespace SpecialFolder {
std::filesystem::path SystemRoot();
// The user's home folder; nothing when it is unset, relative or the root of the file system.
std::optional<FolderItem> Home();
std::optional<FolderItem> ApplicationData();
std::optional<FolderItem> Documents();
std::optional<FolderItem> Library();
std::optional<FolderItem> UserLibrary();
std::optional<FolderItem> Preferences();
std::optional<FolderItem> SharedDocuments();
} // namespace SpecialFolder
