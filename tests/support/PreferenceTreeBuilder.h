#pragma once

#include <QByteArray>
#include <filesystem>
#include <map>
#include <set>
#include <string>

// Writes a Pro Tools preference tree into the current (throw-away) home and system root, one
// entry per item of the item catalogue, at the places the catalogue gives. Every file gets
// contents of its own, so that a copy can be checked byte for byte.
namespace PreferenceTreeBuilder {

struct Options {
    std::set<std::string> leaveOut;  // catalogue item names ("Grooves", "LastUsedPIO") not written
    int filesPerDocumentsFolder = 3; // preset files in each of the nine documents folders
    bool trashOnlyItems = true;      // also the caches that are only ever trashed
};

struct Tree {
    // Item name -> what was written for it: the file or folder; for a name-test item (the .pio
    // files, the ByHost MIDI files) the folder that holds the matching files.
    std::map<std::string, std::filesystem::path> items;
    // Every file written, with its contents.
    std::map<std::filesystem::path, QByteArray> files;
};

// Writes the tree. The environment variables of a ThrowAwayEnvironment must be in force.
Tree Write(const Options &options = {});

} // namespace PreferenceTreeBuilder
