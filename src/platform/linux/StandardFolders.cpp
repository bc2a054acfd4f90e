#include "platform/StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

std::optional<FolderItem> FromLocation(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return FolderItem(path);
}

std::optional<FolderItem> Home() {
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QDir::rootPath())
        return std::nullopt;
    return FolderItem(home);
}

} // namespace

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
