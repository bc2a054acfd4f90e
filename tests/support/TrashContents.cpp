/*
 * Lists the throw-away home's Trash for tests. Each entry of Trash/files is paired with the
 * .trashinfo of the same name in Trash/info. The Path= value of that file is kept as written,
 * percent-decoded to bytes, and read as UTF-8. Items are sorted by those bytes, then by their
 * place in the Trash.
 */
#include "TrashContents.h"

#include <algorithm>
#include <string>

namespace fs = std::filesystem;

fs::path HomeTrash(const ThrowAwayEnvironment &environment) {
    return environment.ApplicationData() / "Trash";
}

std::vector<TrashedItem> TrashContents(const ThrowAwayEnvironment &environment) {
    std::vector<TrashedItem> items;
    const fs::path trash = HomeTrash(environment);
    std::error_code error;
    // A missing files folder sets the error and gives an empty list; an error during the walk
    // stops it.
    for (fs::directory_iterator entry(trash / "files", error), end; !error && entry != end;
         entry.increment(error)) {
        TrashedItem item{entry->path(), {}, {}, {}};
        const std::string info = entry->path().filename().string() + ".trashinfo";
        // A missing info file reads as empty, so the three path fields stay empty. When there are
        // several Path= lines, the last one wins.
        for (const QByteArray &line : ReadFile(trash / "info" / info).split('\n')) {
            if (line.startsWith("Path=")) {
                item.pathLine = line.mid(5);
                // For example, "/a%20b" decodes to the bytes "/a b".
                item.originalBytes = QByteArray::fromPercentEncoding(item.pathLine);
                item.originalPath = QString::fromUtf8(item.originalBytes);
            }
        }
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), [](const TrashedItem &a, const TrashedItem &b) {
        // The second key decides only when the original bytes are equal, for example two items
        // that both lack an info file.
        return a.originalBytes != b.originalBytes ? a.originalBytes < b.originalBytes : a.inTrash < b.inTrash;
    });
    return items;
}

QStringList TrashedPaths(const ThrowAwayEnvironment &environment) {
    QStringList paths;
    // Sorted again as QStrings, whose order can differ from the byte order of TrashContents.
    for (const TrashedItem &item : TrashContents(environment))
        paths << item.originalPath;
    paths.sort();
    return paths;
}
