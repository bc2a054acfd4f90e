#include "Inventory.h"

#include "platform/FolderWalk.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <stdexcept>

namespace {

struct Walk {
    Corvane::PluginTable &plugins;
    const QString &extension;
    const QString &typeLabel;
    // The folders from the top of the walk down to the one being listed.
    std::vector<FolderIdentity> path = {};
    const QLocale locale = QLocale::system();
};

// Dictionary values as the table shows them; anything but a scalar cannot be shown.
QString TextOf(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString();
    default:
        throw std::runtime_error("dictionary value is not text");
    }
}

// Every value is read before the row is added, so a bundle that fails part way adds nothing.
void AppendRow(const FolderItem &item, Walk &walk) {
    const BundleInfo bundle(item);
    const auto &info = bundle.InfoDictionary();
    if (!info)
        return;
    const QDateTime modified = item.ModificationDate();
    if (!modified.isValid())
        return;

    Corvane::PluginRow row;
    const QString name = item.Name();
    row[Corvane::kPluginColumnName] = name.left(std::max<qsizetype>(0, name.size() - walk.extension.size()));
    row[Corvane::kPluginColumnVersion] = TextOf(info->value("CFBundleVersion"));
    row[Corvane::kPluginColumnType] = walk.typeLabel;
    row[Corvane::kPluginColumnArchitecture] = Corvane::GetArchitectureString(bundle);
    const QString identifier = TextOf(info->value("CFBundleIdentifier"));
    row[Corvane::kPluginColumnManufacturer] = identifier.section('.', 1, 1).toLower();
    row[Corvane::kPluginColumnModDate] = walk.locale.toString(modified.date(), QLocale::ShortFormat);
    row[Corvane::kPluginColumnIdentifier] = identifier;
    row[Corvane::kPluginColumnPath] = item.NativePath();
    row[Corvane::kPluginColumnModSeconds] = QString::number(modified.toSecsSinceEpoch());
    walk.plugins.push_back(std::move(row));
}

void WalkFolder(const FolderItem &folder, Walk &walk) {
    const auto identity = IdentityOf(folder);
    if (!identity || std::find(walk.path.begin(), walk.path.end(), *identity) != walk.path.end())
        return;
    std::vector<FolderItem> children;
    try {
        children = folder.Children();
    } catch (const IOException &) {
        return; // cannot be listed: counts as empty
    }
    walk.path.push_back(*identity);
    for (const FolderItem &child : children) {
        try {
            // A link stands for what it names: its name, date and path are the target's.
            const FolderItem item = ResolveLinks(child);
            // A bundle of the format: its name ends with the extension and it is a package (so it
            // exists). The name is tested first because it costs no file-system call.
            if (item.Name().endsWith(walk.extension, Qt::CaseInsensitive) && IsFilePackage(item))
                AppendRow(item, walk);
            else if (item.ResolvesToFolder())
                WalkFolder(item, walk);
        } catch (const std::exception &) {
            // One bundle or folder that fails never ends the scan.
        }
    }
    walk.path.pop_back();
}

} // namespace

void Corvane::EnumeratePlugins(const FolderItem &folder, PluginTable &plugins, const QString &extension,
                               const QString &typeLabel) {
    if (!folder.Exists())
        return;
    Walk walk{plugins, extension, typeLabel};
    WalkFolder(folder, walk);
}
