#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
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

QString ToQString(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Every refusal names the item and says why; the number is errno, or -1 when none is known.
IOException Refusal(const fs::path &item, const QString &why, int number) {
    return IOException("Could not move \"" + ToQString(item) + "\" to the Trash: " + why, number);
}

IOException Refusal(const fs::path &item, int number) {
    return Refusal(item, QString::fromLocal8Bit(std::strerror(number)), number);
}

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
void CheckTrashFolder(const fs::path &item, const fs::path &trash) {
    for (const fs::path &folder : {trash, trash / "files", trash / "info"}) {
        int problem = 0;
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) {
            if (errno == ENOENT && folder != trash)
                continue;
            problem = errno;
        } else if (!S_ISDIR(info.st_mode)) {
            problem = ENOTDIR;
        } else if (folder != trash && ::access(folder.c_str(), W_OK | X_OK) != 0) {
            problem = errno;
        }
        if (problem != 0)
            throw Refusal(item,
                          "the Trash folder \"" + ToQString(folder) +
                              "\" is unusable: " + QString::fromLocal8Bit(std::strerror(problem)),
                          problem);
    }
}

// Makes the home Trash ($XDG_DATA_HOME/Trash) when it is missing, and checks it.
void PrepareHomeTrash(const fs::path &item) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        throw Refusal(item, QStringLiteral("no data folder to hold the Trash"), -1);
    const fs::path trash = fs::path(dataHome.toStdString()) / "Trash";
    std::error_code error;
    fs::create_directories(trash.parent_path(), error);
    if (!error && ::mkdir(trash.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        error = std::error_code(errno, std::generic_category());
    if (error)
        throw Refusal(item,
                      "cannot make the Trash folder \"" + ToQString(trash) +
                          "\": " + QString::fromLocal8Bit(std::strerror(error.value())),
                      error.value());
    CheckTrashFolder(item, trash);
}

// An item on another file system than the home folder goes to that file system's own Trash
// when there is one ($topdir/.Trash/$uid or $topdir/.Trash-$uid); check those that exist.
void CheckTopDirectoryTrash(const fs::path &item) {
    const QStorageInfo source(ToQString(item.parent_path()));
    if (!source.isValid() || source == QStorageInfo(QDir::home()))
        return;
    const fs::path top = source.rootPath().toStdString();
    const std::string uid = std::to_string(::getuid());
    for (const fs::path &trash : {top / ".Trash" / uid, top / (".Trash-" + uid)}) {
        std::error_code error;
        if (fs::exists(trash, error))
            CheckTrashFolder(item, trash);
    }
}

} // namespace

std::optional<FolderItem> Trash::MoveToTrash(const FolderItem &item) {
    const fs::path &path = item.Path();
    if (!path.is_absolute())
        throw Refusal(path, QStringLiteral("not an absolute path"), -1);

    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw Refusal(path, errno);
    }

    PrepareHomeTrash(path);
    CheckTopDirectoryTrash(path);

    QFile file(ToQString(path));
    if (!file.moveToTrash()) {
        const QString reason = file.errorString();
        throw Refusal(path, reason, ErrorNumberOf(reason));
    }
    return FolderItem(file.fileName());
}
