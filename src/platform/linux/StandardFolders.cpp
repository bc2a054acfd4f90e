#include "platform/StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Every user folder lies in the home folder: without one there is none of them either.
std::optional<FolderItem> FromLocation(QStandardPaths::StandardLocation location) {
    if (!SpecialFolder::Home())
        return std::nullopt;
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || QDir::isRelativePath(path))
        return std::nullopt;
    return FolderItem(path);
}

} // namespace

std::optional<FolderItem> SpecialFolder::Home() {
    // An unset or relative home, or the root of the file system, is no home: folders built on it
    // would land in the current folder or at the top of the disk.
    const QString home = QDir::homePath();
    if (home.isEmpty() || QDir::isRelativePath(home) || QDir::cleanPath(home) == QDir::rootPath())
        return std::nullopt;
    return FolderItem(home);
}

std::optional<FolderItem> SpecialFolder::ApplicationData() {
    return FromLocation(QStandardPaths::GenericDataLocation);
}

std::optional<FolderItem> SpecialFolder::Documents() {
    return FromLocation(QStandardPaths::DocumentsLocation);
}

std::optional<FolderItem> SpecialFolder::Library() {
    return FolderItem(SystemRoot() / "Library");
}

std::optional<FolderItem> SpecialFolder::UserLibrary() {
    const auto home = Home();
    if (!home)
        return std::nullopt;
    return home->Child("Library");
}

std::optional<FolderItem> SpecialFolder::Preferences() {
    const auto library = UserLibrary();
    if (!library)
        return std::nullopt;
    return library->Child("Preferences");
}

std::optional<FolderItem> SpecialFolder::SharedDocuments() {
    return FolderItem(SystemRoot() / "Users" / "Shared");
}
