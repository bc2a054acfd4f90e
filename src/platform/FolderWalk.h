#pragma once

#include "FolderItem.h"

#include <cstdint>
#include <optional>

// What a tree walk needs beyond FolderItem: following links to what they name, and telling
// whether two paths lead to the same folder.

// The item a link finally names, by its real path; the item itself when it is no link or the
// link leads nowhere.
FolderItem ResolveLinks(const FolderItem &item);

// Identifies the folder or file a path leads to (links followed), whatever path reaches it.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity &) const = default;
};
std::optional<FolderIdentity> IdentityOf(const FolderItem &item);
