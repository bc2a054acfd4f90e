#pragma once

#include "ThrowAwayEnvironment.h"

#include <QString>
#include <filesystem>
#include <vector>

// What the desktop's Trash of a throw-away home holds ($XDG_DATA_HOME/Trash): each item in
// "files" with the original path its ".trashinfo" records, so that tests can check that an item
// can be put back.
struct TrashedItem {
    std::filesystem::path inTrash;
    QString originalPath; // decoded from the "Path=" line; empty when the info file is missing
};

std::filesystem::path HomeTrash(const ThrowAwayEnvironment &environment);
// Sorted by original path.
std::vector<TrashedItem> TrashContents(const ThrowAwayEnvironment &environment);
// The original paths of everything in the Trash, sorted.
QStringList TrashedPaths(const ThrowAwayEnvironment &environment);
