#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The freedesktop Trash through QFile::moveToTrash: the item is renamed into <trash>/files and
// an <trash>/info/<name>.trashinfo records its original path, so the desktop can put it back.
// Qt renames only (a move across file systems is refused, never copied), but it has two traps
// that are closed here before the item is handed over:
// - when it cannot make the home Trash it uses "files" and "info" below the current folder;
// - when a Trash's "info" exists but takes no new file, it tries new names for ever.

namespace fs = std::filesystem;

namespace {

const QString kRefused = QStringLiteral("Could not move to the Trash");

QString ToQString(const fs::path &path) { return QString::fromStdString(path.string()); }

// Qt reports only the text of the error it met, made from errno by qt_error_string; find the
// number that gives the same text.
int ErrorNumberOf(const QString &reason) {
    if (reason.isEmpty())
        return -1;
    for (int number = 1; number < 256; ++number) {
        if (qt_error_string(number) == reason)
            return number;
    }
    return -1;
}

// A Trash folder that Qt may use: the folder itself, and its "files" and "info" where they are
// already there, must be folders that take new items. Missing ones are made by Qt, which
// reports it when it cannot.
void CheckTrashFolder(const fs::path &trash) {
    for (const fs::path &folder : {trash, trash / "files", trash / "info"}) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) {
            if (errno == ENOENT && folder != trash)
                continue;
            throw MakeIOException(kRefused + ", the Trash is unusable", folder, errno);
        }
        if (!S_ISDIR(info.st_mode))
            throw MakeIOException(kRefused + ", the Trash is unusable", folder, ENOTDIR);
        if (folder != trash && ::access(folder.c_str(), W_OK | X_OK) != 0)
            throw MakeIOException(kRefused + ", the Trash is unusable", folder, errno);
    }
}

// Makes the home Trash ($XDG_DATA_HOME/Trash) when it is missing, and checks it.
void PrepareHomeTrash() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        throw IOException(kRefused + ": no data folder for the Trash", -1);
    const fs::path trash = fs::path(dataHome.toStdString()) / "Trash";
    std::error_code error;
    fs::create_directories(trash.parent_path(), error);
    if (error)
        throw MakeIOException(kRefused + ", cannot make the Trash", trash.parent_path(), error.value());
    if (::mkdir(trash.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        throw MakeIOException(kRefused + ", cannot make the Trash", trash, errno);
    CheckTrashFolder(trash);
}

// An item on another file system than the home folder goes to that file system's own Trash
// when there is one ($topdir/.Trash/$uid or $topdir/.Trash-$uid); check those that exist.
void CheckTopDirectoryTrash(const fs::path &path) {
    const QStorageInfo source(ToQString(path.parent_path()));
    if (!source.isValid() || source == QStorageInfo(QDir::home()))
        return;
    const fs::path top = source.rootPath().toStdString();
    const std::string uid = std::to_string(::getuid());
    for (const fs::path &trash : {top / ".Trash" / uid, top / (".Trash-" + uid)}) {
        std::error_code error;
        if (fs::exists(trash, error))
            CheckTrashFolder(trash);
    }
}

} // namespace

std::optional<FolderItem> Trash::MoveToTrash(const FolderItem &item) {
    const fs::path &path = item.Path();
    if (!path.is_absolute())
        throw MakeIOException(kRefused + ", not an absolute path", path, -1);

    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw MakeIOException(kRefused + ", cannot reach the item", path, errno);
    }

    PrepareHomeTrash();
    CheckTopDirectoryTrash(path);

    QFile file(ToQString(path));
    if (!file.moveToTrash()) {
        const QString reason = file.errorString();
        const int number = ErrorNumberOf(reason);
        throw IOException(kRefused + " \"" + ToQString(path) + "\": " + reason, number);
    }
    return FolderItem(file.fileName());
}
