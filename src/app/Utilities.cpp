/*
 * Merges a file or folder tree into a destination: CopyItem decides per item, MergeFolder walks
 * into folders that already exist and hands missing ones to FolderItem::CopyTo whole, and files go
 * through FolderItem::CopyFileOver. Each step reports failures to one shared FailureCollector
 * instead of stopping, and DeepCopy throws the first of them once the walk ends.
 */
#include "Utilities.h"

#include <cerrno>

namespace {

class FailureCollector {
  public:
    // Later failures are dropped, so the thrown error is the earliest one met in the walk.
    void Add(const IOException &failure) {
        if (!first_)
            first_ = failure;
    }
    template <typename Step> void Guard(Step step) {
        try {
            step();
        } catch (const IOException &failure) {
            Add(failure);
        }
    }
    void ThrowFirst() const {
        if (first_)
            throw *first_;
    }

  private:
    std::optional<IOException> first_;
};

void RequireWriteable(const FolderItem &folder) {
    if (!folder.IsWriteable())
        throw MakeIOException("Cannot write into", folder.Path(), EACCES);
}

void CopyFileInto(const FolderItem &file, const FolderItem &target) {
    RequireWriteable(target.Parent());
    file.CopyFileOver(target);
}

void MergeFolder(const FolderItem &source, const FolderItem &destination, FailureCollector &failures);

void CopyItem(const FolderItem &source, const FolderItem &destination, FailureCollector &failures) {
    bool present = false;
    // A lookup failure is recorded and leaves present false, so the item is skipped.
    failures.Guard([&] { present = source.CheckedExists(); });
    if (!present)
        return;
    if (!source.IsReadable()) {
        failures.Add(MakeIOException("Cannot read", source.Path(), EACCES));
        return;
    }
    if (!source.IsFolder()) {
        // When the destination is a folder the file lands inside it under its own name; otherwise
        // the destination path itself is replaced.
        const FolderItem target = destination.IsFolder() ? destination.ChildNamedLike(source) : destination;
        failures.Guard([&] { CopyFileInto(source, target); });
        return;
    }
    // A folder source always merges into the destination's child of the same name: source /a/Prefs
    // into /b gives /b/Prefs.
    MergeFolder(source, destination.ChildNamedLike(source), failures);
}

// Merges the contents of `source` into `target`, the folder of the same name.
void MergeFolder(const FolderItem &source, const FolderItem &target, FailureCollector &failures) {
    bool present = false;
    try {
        present = target.CheckedExists();
    } catch (const IOException &failure) {
        failures.Add(failure);
        return;
    }
    // A file standing where the folder should be is reported and left in place.
    if (present && !target.IsFolder()) {
        failures.Add(MakeIOException("An item that is not a folder blocks", target.Path(), ENOTDIR));
        return;
    }
    if (!present) {
        // Copied whole; every file of it still arrives under a temporary name first.
        failures.Guard([&] {
            RequireWriteable(target);
            source.CopyTo(target);
        });
        return;
    }
    std::vector<FolderItem> children;
    try {
        children = source.Children();
    } catch (const IOException &failure) {
        failures.Add(failure);
        return;
    }
    for (const FolderItem &child : children)
        CopyItem(child, target, failures);
}

} // namespace

void Utilities::DeepCopy(const FolderItem &source, const std::optional<FolderItem> &destination) {
    if (!destination)
        return;
    // Refuse to merge a folder into itself or into one of its own subfolders.
    if (source.IsFolder() && destination->Exists() && destination->IsInside(source))
        throw MakeIOException("Cannot copy a folder into itself", source.Path(), EINVAL);
    FailureCollector failures;
    CopyItem(source, *destination, failures);
    failures.ThrowFirst();
}

// Heading H with entries a and b gives "H\n\n\na\n\nb".
QString Utilities::StringArrayToString(const QString &heading, const QStringList &entries) {
    QString text = heading + '\n';
    for (const QString &entry : entries)
        text += "\n\n" + entry;
    return text;
}
