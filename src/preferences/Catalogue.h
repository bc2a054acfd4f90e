#pragma once

#include "Messages.h"
#include "platform/FolderItem.h"

#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

// The fixed list of the Pro Tools preference items and caches that are backed up, restored and
// moved to the Trash. Engines read names, places and texts from here; each engine keeps its own
// order of work.
namespace Corvane {

enum class ItemKind {
    None,     // not handled this way
    Single,   // one file or folder at a fixed place
    Folder,   // one folder with everything in it
    Matches,  // every existing item of one folder whose name passes the item's name test
    NameList, // a fixed list of single items, tried in order
};

// Where a live location (backup and restore) starts.
enum class LiveBase {
    None,
    UserPreferences, // SpecialFolder::Preferences
    SharedDocuments, // SpecialFolder::SharedDocuments
    UserDocuments,   // SpecialFolder::Documents
};

// How a trash routine starts its location text.
enum class TrashBase {
    None,
    UserPreferences, // GetUserPreferencesFolder(), which ends with "/"
    SharedDocuments, // GetSharedDocumentsFolder(), which ends with "/"
    SystemRoot,      // a fixed machine-wide path, under SpecialFolder::SystemRoot()
    Home,            // a path in the user's home folder ("~/...")
};

// A name test, ignoring letter case; an empty part always passes. Prefix and suffix are tested
// separately on the whole name, so they may share characters.
struct NameTest {
    const char *prefix = "";
    const char *suffix = "";
    bool Passes(const QString &name) const;
};

using MessageText = QString (*)();

struct CatalogueItem {
    const char *name; // also the name of the item's trash option and Advanced-page controls

    // Backup and restore. Position 1 to 17 is the order of the backup run; 0 for trash-only items.
    int position;
    ItemKind liveKind;
    LiveBase liveBase;
    const char *livePath;    // "/"-separated child names below the base; the folder scanned for Matches
    NameTest liveTest;       // for Matches
    const char *backupPlace; // "/"-separated subfolder of a backup folder that holds the copy
    const char *restoreRoutine;

    // Trash. Number 1 to 16; 0 for items that are never trashed.
    int trashNumber;
    const char *trashRoutine;
    ItemKind trashKind;
    TrashBase trashBase;
    std::array<const char *, 3> trashPaths; // relative texts; only NameList uses more than one
    NameTest trashTest;                     // for Matches

    MessageText restoreFailureText; // nullptr where the item has none
    MessageText restoreSuccessText;
    MessageText trashFailureText;
    MessageText trashSuccessText;

    bool IsBackedUp() const { return position != 0; }
    bool IsTrashable() const { return trashNumber != 0; }
};

inline constexpr std::size_t kCatalogueSize = 25;

// All 25 items: the 17 backed-up items in backup order, then the 8 trash-only items by trash number.
const std::array<CatalogueItem, kCatalogueSize> &ItemCatalogue();

// The item of that name; throws std::out_of_range for an unknown name.
const CatalogueItem &CatalogueItemNamed(std::string_view name);

// The live location: the base folder, then one Child per name of livePath. Nothing is created.
// Throws NilObjectException when the platform has no base folder.
FolderItem LiveLocation(const CatalogueItem &item);

// The place in a backup folder that holds the item's copy (the subfolder, not the copy).
FolderItem BackupPlace(const FolderItem &backupFolder, const CatalogueItem &item);

// The trash location text of trashPaths[index]: the base text immediately followed by the path.
// Throws NilObjectException when the platform has no base folder.
QString TrashLocation(const CatalogueItem &item, std::size_t index = 0);

} // namespace Corvane
