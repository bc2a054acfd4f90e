#include "Inventory.h"

#include "platform/FolderWalk.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Beyond this depth a folder's descriptor is given back once it is listed, so that a very deep
// tree cannot use up the process's descriptors.
constexpr std::size_t kHeldFolders = 32;

// The only keys of an Info.plist that a row shows.
const std::vector<std::string> kRowKeys = {"CFBundleVersion", "CFBundleIdentifier"};

struct Walk {
    Corvane::PluginTable &plugins;
    const QString &extension;
    const QString &typeLabel;
    // The folders from the top of the walk down to the one being listed.
    std::vector<FolderIdentity> path = {};
    const QLocale locale = QLocale::system();
    // Bundles share few distinct dates; each is written out once per walk.
    std::unordered_map<qint64, QString> dateTexts = {};

    // The date in the user's short form; nothing when the time has no date. The local date comes
    // from the C library's time-zone rules, which Qt's local time follows too; the rules are read
    // once per walk (tzset) rather than at every conversion.
    std::optional<QString> DateText(std::int64_t seconds) {
        const std::time_t time = std::time_t(seconds);
        std::tm local{};
        QDate date;
        if (std::int64_t(time) == seconds && ::localtime_r(&time, &local) != nullptr)
            date = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        else
            date = QDateTime::fromSecsSinceEpoch(seconds).date();
        if (!date.isValid())
            return std::nullopt;
        auto [at, added] = dateTexts.try_emplace(date.toJulianDay());
        if (added)
            at->second = locale.toString(date, QLocale::ShortFormat);
        return at->second;
    }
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
void AppendRow(const BundleInfo &bundle, Walk &walk) {
    const FolderItem &item = bundle.Item();
    const auto &info = bundle.InfoDictionary();
    if (!info)
        return;
    const auto modified = bundle.ModificationSeconds();
    if (!modified)
        return;
    const auto dateText = walk.DateText(*modified);
    if (!dateText)
        return;

    Corvane::PluginRow row;
    const QString name = item.Name();
    row[Corvane::kPluginColumnName] = name.left(std::max<qsizetype>(0, name.size() - walk.extension.size()));
    row[Corvane::kPluginColumnVersion] = TextOf(info->value("CFBundleVersion"));
    row[Corvane::kPluginColumnType] = walk.typeLabel;
    row[Corvane::kPluginColumnArchitecture] = Corvane::GetArchitectureString(bundle);
    const QString identifier = TextOf(info->value("CFBundleIdentifier"));
    row[Corvane::kPluginColumnManufacturer] = identifier.section('.', 1, 1).toLower();
    row[Corvane::kPluginColumnModDate] = *dateText;
    row[Corvane::kPluginColumnIdentifier] = identifier;
    row[Corvane::kPluginColumnPath] = item.NativePath();
    row[Corvane::kPluginColumnModSeconds] = QString::number(*modified);
    walk.plugins.push_back(std::move(row));
}

void WalkFolder(const FolderItem &folder, Walk &walk);

// One item of a folder being walked. `at` reaches the item by its name; once a link is followed the
// item is its target, reached by its full path.
void VisitItem(const OpenFolder &parent, const FolderItem &child, FolderEntry::Kind kind, Walk &walk) {
    using Kind = FolderEntry::Kind;
    FolderItem item = child;
    int at = parent.Handle();
    if (kind == Kind::Link || kind == Kind::Unknown) {
        // A link stands for what it names: its name, date and path are the target's.
        item = ResolveLinks(child);
        if (!(item == child))
            at = AT_FDCWD;
        kind = Kind::Unknown;
    }
    const auto isFolder = [&] {
        return kind == Kind::Folder || (kind == Kind::Unknown && item.ResolvesToFolder());
    };
    // A bundle of the format: its name ends with the extension and it is a package (so it exists).
    // The name is tested first because it costs no file-system call; a readable Info.plist proves
    // the package, so the Contents folder is looked at only when there is none.
    if (item.Name().endsWith(walk.extension, Qt::CaseInsensitive)) {
        const BundleInfo bundle(item, at, kRowKeys);
        if (bundle.InfoDictionary()) {
            AppendRow(bundle, walk);
            return;
        }
        if (bundle.IsPackage())
            return; // a package without a usable Info.plist: no row, and not entered
    }
    if (isFolder())
        WalkFolder(item, walk);
}

void WalkFolder(const FolderItem &folder, Walk &walk) {
    std::optional<OpenFolder> open;
    try {
        open.emplace(folder);
    } catch (const IOException &) {
        return; // cannot be listed: counts as empty
    }
    const auto &identity = open->Identity();
    if (std::find(walk.path.begin(), walk.path.end(), identity) != walk.path.end())
        return;
    if (walk.path.size() >= kHeldFolders)
        open->ReleaseHandle();
    walk.path.push_back(identity);
    for (const FolderEntry &entry : open->Entries()) {
        try {
            VisitItem(*open, FolderItem(folder.Path() / entry.name), entry.kind, walk);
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
    ::tzset();
    Walk walk{plugins, extension, typeLabel};
    WalkFolder(folder, walk);
}
