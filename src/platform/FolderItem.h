#pragma once

#include "IOException.h"

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <vector>

// A reference to a file or folder that may or may not exist. The item at the
// path is what every query describes: a symbolic link is reported as itself,
// never as the thing it points to, unless a method says it follows links.
class FolderItem {
  public:
    FolderItem() = default;
    explicit FolderItem(std::filesystem::path path);
    explicit FolderItem(const QString &nativePath);

    const std::filesystem::path &Path() const { return path_; }
    QString NativePath() const;
    QString Name() const;
    FolderItem Child(const QString &name) const;
    FolderItem Parent() const;

    bool Exists() const;
    bool IsFolder() const;
    bool IsSymbolicLink() const;
    // True for a folder and for a link that ends in a folder.
    bool ResolvesToFolder() const;
    bool IsReadable() const;
    // For an item that does not exist yet: whether its parent folder takes new items.
    bool IsWriteable() const;
    QDateTime ModificationDate() const;

    // The items inside this folder, sorted by name. Throws IOException when it cannot be listed.
    std::vector<FolderItem> Children() const;
    // Makes this one folder; its parent must exist. Throws IOException.
    void CreateFolder() const;
    // Copies this item into `destination` when that is an existing folder, otherwise to the
    // destination's own path. Folders are copied whole; links are copied as links. Refuses to
    // overwrite an existing item or to copy a folder into itself. Throws IOException.
    void CopyTo(const FolderItem &destination) const;
    // Replaces `target` with a copy of this file: the copy is written beside the target under a
    // temporary name and renamed over it, so the target is either the old or the new file.
    void CopyFileOver(const FolderItem &target) const;
    // Deletes this file, link or empty folder. Throws IOException.
    void Remove() const;

    bool operator==(const FolderItem &other) const { return path_ == other.path_; }

  private:
    std::filesystem::path path_;
};

// Builds an IOException from an errno value and the path it concerns.
IOException MakeIOException(const QString &what, const std::filesystem::path &path, int errorNumber);
