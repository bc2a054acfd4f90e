#pragma once

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <optional>

// A home folder, system root and settings store of its own for one test. While it lives, HOME,
// the XDG folders and CORVANE_SYSTEM_ROOT point inside a temporary folder; the previous values
// come back when it goes.
class ThrowAwayEnvironment {
  public:
    ThrowAwayEnvironment();
    ~ThrowAwayEnvironment();
    ThrowAwayEnvironment(const ThrowAwayEnvironment &) = delete;
    ThrowAwayEnvironment &operator=(const ThrowAwayEnvironment &) = delete;

    std::filesystem::path Top() const;
    std::filesystem::path Home() const;
    std::filesystem::path SystemRoot() const;
    std::filesystem::path Documents() const { return Home() / "Documents"; }
    std::filesystem::path ApplicationData() const { return Home() / ".local" / "share"; }
    std::filesystem::path UserPreferences() const { return Home() / "Library" / "Preferences"; }
    // The messages of the program's log in this home, without their time stamps.
    QStringList LogMessages() const;

  private:
    QTemporaryDir folder_;
    std::map<std::string, std::optional<std::string>> saved_;
    void Set(const char *name, const std::filesystem::path &value);
};

// Writes a file with the given contents, making its folders first.
void WriteFile(const std::filesystem::path &path, const QByteArray &contents);
QByteArray ReadFile(const std::filesystem::path &path);
// The names inside a folder, sorted; empty when it cannot be listed.
QStringList NamesIn(const std::filesystem::path &folder);

// True when the process can ignore file permissions, so that a permission failure cannot be
// provoked; such tests skip themselves and say why.
bool RunningAsRoot();
#define SKIP_IF_ROOT()                                                                                       \
    do {                                                                                                     \
        if (RunningAsRoot())                                                                                 \
            GTEST_SKIP() << "permissions do not bind root; run the tests as an ordinary user";               \
    } while (false)
