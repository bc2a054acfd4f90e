/*
 * Walks the item catalogue and writes a file for each item not left out. Backed-up items go at
 * their live location, and, when trashOnlyItems is set, the others go at their trash location.
 * Each item's path and every file's contents are recorded in the returned tree.
 */
#include "PreferenceTreeBuilder.h"

#include "ThrowAwayEnvironment.h"
#include "preferences/Catalogue.h"

namespace fs = std::filesystem;
using namespace Corvane;

namespace {

void Put(PreferenceTreeBuilder::Tree &tree, const fs::path &path, const std::string &itemName) {
    // Naming both the item and the full path makes every file's contents distinct.
    const QByteArray contents = QByteArray("contents of ") + QByteArray::fromStdString(itemName) + " at " +
                                QByteArray::fromStdString(path.string()) + "\n";
    WriteFile(path, contents);
    tree.files[path] = contents;
}

// The nine documents folders: preset files, one of them in a subfolder.
void WriteDocumentsFolder(PreferenceTreeBuilder::Tree &tree, const fs::path &folder, const std::string &name,
                          int count) {
    fs::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
        const std::string fileName = "Preset " + std::to_string(i) + ".preset";
        // The last preset goes into an Older subfolder when there is more than one. A count of 3
        // gives Preset 1 and Preset 2 at the top and Older/Preset 3; a count of 1 writes only the
        // top file.
        Put(tree, i == count && count > 1 ? folder / "Older" / fileName : folder / fileName, name);
    }
}

// The trash-only caches that are folders; the others are single files.
bool IsCacheFolder(const fs::path &location) {
    const std::string name = location.filename().string();
    // A folder-type cache gets a cache.db inside it; the other locations are written as files.
    return name == "com.avid.ProTools" || name == "Waves" || name == "Cache" || name == "AAXPlugInCache";
}

} // namespace

PreferenceTreeBuilder::Tree PreferenceTreeBuilder::Write(const Options &options) {
    Tree tree;
    for (const CatalogueItem &item : ItemCatalogue()) {
        const std::string name = item.name;
        // A left-out item is written nowhere and gets no entry in tree.items.
        if (options.leaveOut.count(name))
            continue;
        if (item.IsBackedUp()) {
            const fs::path live = LiveLocation(item).Path();
            tree.items[name] = live;
            // For a name-test item the recorded path is the folder, and the matching files are
            // written inside it.
            if (item.liveKind == ItemKind::Matches) {
                // The three .pio files Pro Tools keeps beside its preferences.
                for (const char *pio :
                     {"Last Used.pio", "Pro Tools_Carbon.pio", "Pro Tools_Carbon Expanded.pio"})
                    Put(tree, live / pio, name);
            } else if (item.liveKind == ItemKind::Folder) {
                WriteDocumentsFolder(tree, live, name, options.filesPerDocumentsFolder);
            } else {
                Put(tree, live, name);
            }
        } else if (options.trashOnlyItems) {
            // Trash locations come back as QString and are converted for std::filesystem.
            const fs::path location = TrashLocation(item).toStdString();
            tree.items[name] = location;
            if (item.trashKind == ItemKind::Matches)
                Put(tree, location / "com.apple.MIDI.0A1B2C3D-0000-1111-2222-333344445555.plist", name);
            else if (IsCacheFolder(location))
                Put(tree, location / "cache.db", name);
            else
                Put(tree, location, name);
        }
    }
    return tree;
}
