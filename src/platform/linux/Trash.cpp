// GIO comes first: Qt defines "signals" as a macro, and GIO's headers use it as a name.
#include <gio/gio.h>

#include "platform/Trash.h"

#include "platform/SharedLibrary.h"

#include <QRegularExpression>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The freedesktop Trash through GIO, written as the desktop's file manager writes it: GIO makes
// the Trash folders, records the escaped original path in <trash>/info/<name>.trashinfo and
// renames the item to <trash>/files/<name>. It only renames: a move that would cross file systems
// is refused, never copied and deleted. It reads the home and data folders once, at first use.
// GIO itself is loaded at the first move, so that a program that trashes nothing never loads it
// and the libraries it brings; GLib, which Qt loads anyway, is linked as usual.

namespace fs = std::filesystem;

namespace {

// Enough for any real Trash; a folder crowded with more entries of one name is refused.
constexpr int kMostNamesTried = 1000;

QString Display(const fs::path &path) {
    return QString::fromLocal8Bit(path.c_str());
}

// Every refusal names the item and says why; the number is errno, or -1 when none is known.
IOException Refusal(const fs::path &item, const QString &why, int number) {
    return IOException("Could not move \"" + Display(item) + "\" to the Trash: " + why, number);
}

IOException Refusal(const fs::path &item, int number) {
    return Refusal(item, QString::fromUtf8(g_strerror(number)), number);
}

// GIO's messages name the item themselves ("Unable to trash file /a/b: Permission denied"), and
// a refusal names it already: the name, as GIO shows it, is taken out of GIO's text.
QString WithoutItemName(const char *gioMessage, const fs::path &item) {
    QString message = QString::fromUtf8(gioMessage);
    const std::unique_ptr<gchar, decltype(&g_free)> shown(g_filename_display_name(item.c_str()), g_free);
    const QString name = QRegularExpression::escape(QString::fromUtf8(shown.get()));
    if (name.isEmpty())
        return message;
    const QRegularExpression mention(
        QStringLiteral("(?: for)? (?:%1|\u201C%1\u201D|\"%1\"|'%1')(?=[: ]|$)").arg(name));
    return message.remove(mention);
}

// The GIO functions the move calls, typed from GIO's own header.
struct Gio {
    decltype(&g_vfs_get_local) vfsGetLocal = nullptr;
    decltype(&g_vfs_get_file_for_path) vfsGetFileForPath = nullptr;
    decltype(&g_file_trash) fileTrash = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_io_error_quark) ioErrorQuark = nullptr; // what G_IO_ERROR calls
    decltype(&g_io_error_from_errno) ioErrorFromErrno = nullptr;
};

// GIO, loaded at the first call; a refusal of the move of `item` when it cannot be.
const Gio &LoadGio(const fs::path &item) {
    static Gio gio;
    static SharedLibrary library({CORVANE_GIO_LIBRARY}, [](SharedLibrary::Resolver &resolve) {
        resolve("g_vfs_get_local", gio.vfsGetLocal);
        resolve("g_vfs_get_file_for_path", gio.vfsGetFileForPath);
        resolve("g_file_trash", gio.fileTrash);
        resolve("g_object_unref", gio.objectUnref);
        resolve("g_io_error_quark", gio.ioErrorQuark);
        resolve("g_io_error_from_errno", gio.ioErrorFromErrno);
    });
    if (!library.Load())
        throw Refusal(item, "the Trash service could not be loaded: " + library.Error(), -1);
    return gio;
}

// GIO gives a coarse code (EACCES and EPERM are both "permission denied") but ends its message
// with the system's text of the error: the errno whose code and text both match is the cause.
// Writing the .trashinfo reports in GLib's file error codes, the rest in GIO's.
int ErrorNumberOf(const Gio &gio, const GError &error) {
    const bool fileError = error.domain == G_FILE_ERROR;
    if ((!fileError && error.domain != gio.ioErrorQuark()) || error.message == nullptr)
        return -1;
    const std::string_view message(error.message);
    for (int number = 1; number < 256; ++number) {
        const int code = fileError ? int(g_file_error_from_errno(number)) : int(gio.ioErrorFromErrno(number));
        if (code != error.code)
            continue;
        const std::string tail = std::string(": ") + g_strerror(number);
        if (message.size() >= tail.size() && message.substr(message.size() - tail.size()) == tail)
            return number;
    }
    return -1;
}

// The names GIO gives an item in the Trash, in the order it tries them: the item's own name,
// then a number before the first point ("Workspace.2.wksp") or at the end ("Cache.2").
std::string TrashName(const std::string &name, int attempt) {
    if (attempt == 1)
        return name;
    const std::size_t point = name.find('.');
    if (point == std::string::npos)
        return name + "." + std::to_string(attempt);
    return name.substr(0, point) + "." + std::to_string(attempt) + name.substr(point);
}

bool IsOwnFolder(const fs::path &path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

// The Trash folders GIO may choose for the item: the home Trash, and for an item on another file
// system than the home folder, the Trash folders at the top of that file system.
std::vector<fs::path> TrashFoldersFor(const fs::path &item, const struct stat &itemStatus) {
    std::vector<fs::path> folders{fs::path(g_get_user_data_dir()) / "Trash"};
    struct stat status {};
    if (::stat(g_get_home_dir(), &status) == 0 && status.st_dev == itemStatus.st_dev)
        return folders;
    fs::path top = item.parent_path();
    while (top.has_relative_path() && ::stat(top.parent_path().c_str(), &status) == 0 &&
           status.st_dev == itemStatus.st_dev)
        top = top.parent_path();
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    if (::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && IsOwnFolder(top / ".Trash" / uid))
        folders.push_back(top / ".Trash" / uid);
    if (IsOwnFolder(top / (".Trash-" + uid)))
        folders.push_back(top / (".Trash-" + uid));
    return folders;
}

// GIO takes the first name whose .trashinfo it can create and renames the item to that name in
// "files" whatever stands there: an entry left in "files" without its .trashinfo would be
// replaced (a file) or would block the name for ever (a folder). Such names are held with an
// empty .trashinfo while GIO moves the item, so that it passes them by; the entries stay as they
// are, and the held names are let go again afterwards.
class HeldNames {
  public:
    HeldNames() = default;
    HeldNames(const HeldNames &) = delete;
    HeldNames &operator=(const HeldNames &) = delete;
    ~HeldNames() {
        for (const fs::path &info : held_)
            ::unlink(info.c_str());
    }

    // Returns the name GIO will give the item in this Trash.
    std::string HoldEntriesWithoutInfo(const fs::path &item, const fs::path &trash) {
        const fs::path files = trash / "files";
        const fs::path info = trash / "info";
        const std::string name = item.filename().string();
        for (int attempt = 1; attempt <= kMostNamesTried; ++attempt) {
            const std::string candidate = TrashName(name, attempt);
            const fs::path infoFile = info / (candidate + ".trashinfo");
            struct stat status {};
            if (::lstat(infoFile.c_str(), &status) == 0)
                continue; // GIO passes this name by itself
            if (errno != ENOENT || ::lstat((files / candidate).c_str(), &status) != 0)
                return candidate; // a free name, or one GIO will refuse with the reason
            if (::mkdir(info.c_str(), S_IRWXU) != 0 && errno != EEXIST)
                throw Refusal(item, errno);
            const int descriptor = ::open(
                infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
            if (descriptor < 0) {
                if (errno == EEXIST)
                    continue;
                const int number = errno;
                throw Refusal(item,
                              "cannot pass by \"" + Display(candidate) +
                                  "\", left in the Trash without its information: " +
                                  QString::fromUtf8(g_strerror(number)),
                              number);
            }
            ::close(descriptor);
            held_.push_back(infoFile);
        }
        throw Refusal(item, QStringLiteral("the Trash holds too many items of that name"), EEXIST);
    }

  private:
    std::vector<fs::path> held_;
};

// Where the item will be in one Trash folder.
struct Landing {
    fs::path trash;
    std::string name;
};

bool RecordsAPath(const fs::path &infoFile) {
    std::ifstream in(infoFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Path=", 0) == 0)
            return true;
    }
    return false;
}

// Why the .trashinfo could not be written: GLib writes it under a temporary name beside it (its
// name and ".XXXXXX"), so try that; the errno of the failure, 0 when it works now.
int WriteFailureOf(const fs::path &infoFile) {
    std::string probe = infoFile.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return errno;
    int failure = 0;
    if (::write(descriptor, "[Trash Info]\n", 13) != 13 || ::fsync(descriptor) != 0)
        failure = errno != 0 ? errno : EIO;
    ::close(descriptor);
    ::unlink(probe.c_str());
    return failure;
}

// GLib moves the item even when it could not write the .trashinfo (a full disk): the item would
// lie in the Trash with no record of where it came from, and the desktop could not put it back.
// Such a move is undone, by a rename back, and refused.
void CheckRecorded(const fs::path &item, const struct stat &itemStatus,
                   const std::vector<Landing> &landings) {
    for (const Landing &landing : landings) {
        const fs::path trashed = landing.trash / "files" / landing.name;
        struct stat status {};
        if (::lstat(trashed.c_str(), &status) != 0 || status.st_ino != itemStatus.st_ino ||
            status.st_dev != itemStatus.st_dev)
            continue;
        const fs::path infoFile = landing.trash / "info" / (landing.name + ".trashinfo");
        if (RecordsAPath(infoFile))
            return;
        const int cause = WriteFailureOf(infoFile);
        const QString why = QStringLiteral("the Trash cannot record where it came from") +
                            (cause != 0 ? ": " + QString::fromUtf8(g_strerror(cause)) : QString());
        if (::renameat2(AT_FDCWD, trashed.c_str(), AT_FDCWD, item.c_str(), RENAME_NOREPLACE) != 0)
            throw Refusal(item, "it is in the Trash as \"" + Display(trashed) + "\", but " + why,
                          cause != 0 ? cause : -1);
        ::unlink(infoFile.c_str());
        throw Refusal(item, why, cause != 0 ? cause : -1);
    }
}

struct ErrorRelease {
    void operator()(GError *error) const { g_error_free(error); }
};

} // namespace

bool Trash::MoveToTrash(const FolderItem &item) {
    // GIO reads "." and ".." and a final "/" by the text alone; so does the rest of this.
    fs::path path = item.Path().lexically_normal();
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    if (!path.is_absolute())
        throw Refusal(path, QStringLiteral("not an absolute path"), -1);

    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        throw Refusal(path, errno);
    }

    // Nothing is written before GIO is there to do the move.
    const Gio &gio = LoadGio(path);

    HeldNames held;
    std::vector<Landing> landings;
    for (const fs::path &trash : TrashFoldersFor(path, status))
        landings.push_back({trash, held.HoldEntriesWithoutInfo(path, trash)});

    // The local file system itself, whatever other file systems GIO may have loaded.
    const std::unique_ptr<GFile, decltype(&g_object_unref)> file(
        gio.vfsGetFileForPath(gio.vfsGetLocal(), path.c_str()), gio.objectUnref);
    GError *rawError = nullptr;
    if (gio.fileTrash(file.get(), nullptr, &rawError)) {
        CheckRecorded(path, status, landings);
        return true;
    }
    const std::unique_ptr<GError, ErrorRelease> error(rawError);
    if (!error)
        throw Refusal(path, QStringLiteral("the system gave no reason"), -1);
    // Gone since it was looked at: nothing stands there any more.
    if (g_error_matches(error.get(), gio.ioErrorQuark(), G_IO_ERROR_NOT_FOUND) &&
        ::lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return false;
    throw Refusal(path, WithoutItemName(error->message, path), ErrorNumberOf(gio, *error));
}
