/*
 * Gives each test its own temporary home and system root, and points the environment variables and
 * QSettings at them. The constructor creates the folders and overrides variables through Set(),
 * which saves each variable's earlier value only the first time. The destructor makes the tree
 * writable again, removes it, and then puts the saved values back. The free helpers write and read
 * fixture files as raw bytes, list the names in a folder, and tell whether the process runs as
 * root.
 */
#include "ThrowAwayEnvironment.h"

#include <QDir>
#include <QSettings>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

ThrowAwayEnvironment::ThrowAwayEnvironment() {
    // The destructor removes the tree itself; auto-removal is only a fallback.
    folder_.setAutoRemove(true);
    fs::create_directories(Home());
    fs::create_directories(SystemRoot());
    Set("HOME", Home());
    Set("XDG_CONFIG_HOME", Home() / ".config");
    Set("XDG_DATA_HOME", ApplicationData());
    Set("XDG_CACHE_HOME", Home() / ".cache");
    Set("CORVANE_SYSTEM_ROOT", SystemRoot());
    // QSettings remembers where user settings live at first use; point it here every time.
    const QString config = QString::fromStdString((Home() / ".config").string());
    // Both formats are pointed here, so user-scope settings of either kind land under this home's
    // .config.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

ThrowAwayEnvironment::~ThrowAwayEnvironment() {
    // Give write and search rights back so that the folder can be removed after permission tests.
    std::error_code ignored;
    // The error_code overloads and skip_permission_denied keep the destructor from throwing:
    // unreadable folders are skipped, and an error ends the walk.
    for (auto it =
             fs::recursive_directory_iterator(Top(), fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // fs::permissions follows links, so links are skipped to leave their targets untouched.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // Removed by the names' bytes: QTemporaryDir cannot remove a name that is not UTF-8.
    fs::remove_all(Top(), ignored);
    // A variable that was unset before the environment existed is unset again.
    for (const auto &[name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void ThrowAwayEnvironment::Set(const char *name, const fs::path &value) {
    // Only the first value is saved, so setting the same name twice still restores the value from
    // before the environment existed.
    if (!saved_.count(name)) {
        const char *old = std::getenv(name);
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name, value.c_str(), 1);
}

fs::path ThrowAwayEnvironment::Top() const {
    return fs::path(folder_.path().toStdString());
}
fs::path ThrowAwayEnvironment::Home() const {
    return Top() / "home";
}
fs::path ThrowAwayEnvironment::SystemRoot() const {
    return Top() / "root";
}

QStringList ThrowAwayEnvironment::LogMessages() const {
    QStringList messages;
    const fs::path log = ApplicationData() / "Corvane 2" / "Corvane 2.log";
    // Each non-empty line keeps the text after its first tab; a line with no tab yields an empty
    // message.
    for (const QString &line : QString::fromUtf8(ReadFile(log)).split('\n', Qt::SkipEmptyParts))
        messages << line.section('\t', 1);
    return messages;
}

// Byte for byte, names included: a name that is not UTF-8 must reach the disk unchanged.
void WriteFile(const fs::path &path, const QByteArray &contents) {
    fs::create_directories(path.parent_path());
    // trunc replaces an existing file. After a failed open the failure is recorded, and the write
    // that follows does nothing.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        ADD_FAILURE() << "cannot write the fixture " << path;
    file.write(contents.constData(), contents.size());
}

QByteArray ReadFile(const fs::path &path) {
    std::error_code error;
    // A folder, a missing file and an unreadable file all read as empty, the same as an empty
    // file.
    if (fs::is_directory(path, error))
        return {};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream contents;
    contents << file.rdbuf();
    return QByteArray::fromStdString(contents.str());
}

QStringList NamesIn(const fs::path &folder) {
    // Hidden and System also list dot files and special files. A folder that cannot be listed
    // gives an empty list.
    QStringList names = QDir(QString::fromStdString(folder.string()))
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}
