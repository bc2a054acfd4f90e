#pragma once

#include "IOException.h"

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <vector>

// A reference to a file or folder that may or may not exist. The item at the path is what every
// query describes: a symbolic link is reported as itself, never as the thing it points to, unless
// a method says it follows links. Names keep their exact bytes inside the item; only the QString
// accessors turn them into text (a name that is not UTF-8 does not survive that round trip, so
// code that carries a listed name on uses ChildNamedLike, not Child(Name())).
class FolderItem {
  public:
    FolderItem() = default;
    explicit FolderItem(std::filesystem::path path);
    explicit FolderItem(const QString &nativePath);

    const std::filesystem::path &Path() const { return path_; }
    QString NativePath() const;
    QString Name() const;
    FolderItem Child(const QString &name) const;
    // The item of `namesake`'s name, byte for byte, inside this folder.
    FolderItem ChildNamedLike(const FolderItem &namesake) const;
    FolderItem Parent() const;

    // False when nothing stands at the path, and also when the system cannot tell.
    bool Exists() const;
    // False only when nothing stands at the path (no such entry, or a parent that is not a
    // folder). Throws IOException when the system cannot tell, for instance because a folder on
    // the way cannot be searched: such an item is not absent.
    bool CheckedExists() const;
    bool IsFolder() const;
    bool IsSymbolicLink() const;
    // True for a folder and for a link that ends in a folder.
    bool ResolvesToFolder() const;
    // True when something stands where the path leads once its links are followed: false for a
    // link that leads nowhere, and when the system cannot tell.
    bool ResolvesToItem() const;
    bool IsReadable() const;
    // For an item that does not exist yet: whether its parent folder takes new items.
    bool IsWriteable() const;
    QDateTime ModificationDate() const;

    // Where this path leads once every link on it is followed; the part that does not exist yet
    // is kept as written. A link inside `sharedFolder`, a folder every user can write into (where
    // someone else may have planted it), is followed only when it belongs to this user or to
    // root, the rule Linux applies to links in sticky shared folders; any other raises
    // IOException (EACCES) naming the link. Also throws IOException when a folder on the way
    // cannot be searched or the links loop.
    FolderItem FollowLinks(const std::filesystem::path &sharedFolder = {}) const;
    // Whether this path, once the links on its existing part are followed, is `folder` or lies
    // inside it. Throws IOException when a folder on the way cannot be looked up.
    bool IsInside(const FolderItem &folder) const;

    // The items inside this folder, sorted by name. Throws IOException when it cannot be listed.
    std::vector<FolderItem> Children() const;
    // Makes this one folder; its parent must exist. Throws IOException.
    void CreateFolder() const;
    // Makes this folder and every missing folder above it. Throws IOException.
    void CreateFolders() const;
    // Copies this item into `destination` when that is an existing folder, otherwise to the
    // destination's own path. Folders are copied whole; links are copied as links. Each file is
    // written under a temporary name of its own and renamed into place once complete, so a
    // failure (a full disk) never leaves a truncated file under its final name. Refuses to
    // overwrite an existing item or to copy a folder into itself. Throws IOException carrying the
    // system's own error number.
    void CopyTo(const FolderItem &destination) const;
    // Replaces `target` with a copy of this file or link: the copy is written beside the target
    // under a temporary name that no other item can have, flushed to disk and renamed over it, so
    // the target is either the old or the new file. Nothing else in the folder is touched.
    void CopyFileOver(const FolderItem &target) const;
    // Deletes this file, link or empty folder. Throws IOException.
    void Remove() const;

    bool operator==(const FolderItem &other) const { return path_ == other.path_; }

  private:
    std::filesystem::path path_;
};

// Builds an IOException from an errno value and the path it concerns.
IOException MakeIOException(const QString &what, const std::filesystem::path &path, int errorNumber);
