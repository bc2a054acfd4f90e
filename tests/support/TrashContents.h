#pragma once

#include "ThrowAwayEnvironment.h"

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <vector>

// What the desktop's Trash of a throw-away home holds ($XDG_DATA_HOME/Trash): each item in
// "files" with the original path its ".trashinfo" records, so that tests can check that an item
// can be put back. Names are kept byte for byte, also those that are not UTF-8.
struct TrashedItem {
    std::filesystem::path inTrash;
    QString originalPath;     // decoded from the "Path=" line; empty when the info file is missing
    QByteArray originalBytes; // the same path, byte for byte
    QByteArray pathLine;      // the "Path=" value as written, still escaped
};

std::filesystem::path HomeTrash(const ThrowAwayEnvironment &environment);
// Sorted by original path, byte for byte.
std::vector<TrashedItem> TrashContents(const ThrowAwayEnvironment &environment);
// The original paths of everything in the Trash, sorted.
QStringList TrashedPaths(const ThrowAwayEnvironment &environment);
