#include "TrashContents.h"

#include <QUrl>
#include <algorithm>

namespace fs = std::filesystem;

fs::path HomeTrash(const ThrowAwayEnvironment &environment) {
    return environment.ApplicationData() / "Trash";
}

std::vector<TrashedItem> TrashContents(const ThrowAwayEnvironment &environment) {
    std::vector<TrashedItem> items;
    const fs::path trash = HomeTrash(environment);
    for (const QString &name : NamesIn(trash / "files")) {
        TrashedItem item{trash / "files" / name.toStdString(), {}};
        const QString info =
            QString::fromUtf8(ReadFile(trash / "info" / (name + ".trashinfo").toStdString()));
        for (const QString &line : info.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Path=")))
                item.originalPath = QUrl::fromPercentEncoding(line.mid(5).toUtf8());
        }
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(),
              [](const TrashedItem &a, const TrashedItem &b) { return a.originalPath < b.originalPath; });
    return items;
}

QStringList TrashedPaths(const ThrowAwayEnvironment &environment) {
    QStringList paths;
    for (const TrashedItem &item : TrashContents(environment))
        paths << item.originalPath;
    return paths;
}
