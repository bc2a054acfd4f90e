#include "Inventory.h"

#include "platform/FolderWalk.h"

#include <QDateTime>
#include <QLocale>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Beyond this depth a folder's descriptor is given back once it is listed, so that a very deep
// tree cannot use up the process's descriptors.
constexpr std::size_t kHeldFolders = 32;
// Bundles found are read in batches of this many, the batch shared out among a few threads: each
// bundle costs a handful of file-system calls, which overlap well.
constexpr std::size_t kBatch = 256;
constexpr std::size_t kBundlesPerHelper = 16;
constexpr int kMaxHelpers = 3;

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

// One bundle found by the walk and what its row needs, read on whichever thread takes it.
struct FoundBundle {
    FolderItem item; // a link's target, by its real path
    bool read = false;
    QString version = {}, identifier = {}, architecture = {};
    std::int64_t modified = 0;
};

// Every value is read before the row can be added, so a bundle that fails part way adds nothing.
void ReadBundle(FoundBundle &found) {
    try {
        const BundleInfo bundle(found.item);
        const auto &info = bundle.InfoDictionary();
        if (!info)
            return;
        const auto modified = bundle.ModificationSeconds();
        if (!modified)
            return;
        found.version = TextOf(info->value("CFBundleVersion"));
        found.identifier = TextOf(info->value("CFBundleIdentifier"));
        found.architecture = Corvane::GetArchitectureString(bundle);
        found.modified = *modified;
        found.read = true;
    } catch (const std::exception &) {
        // One bundle that fails never ends the scan.
    }
}

// Reads every bundle of the batch: this thread takes bundles in turn with helpers from the global
// pool, as many of them as are free. Returns once all are read.
void ReadBundles(std::vector<FoundBundle> &batch) {
    std::atomic<std::size_t> next = 0;
    const auto work = [&batch, &next] {
        for (std::size_t i; (i = next.fetch_add(1)) < batch.size();)
            ReadBundle(batch[i]);
    };
    QSemaphore finished;
    int started = 0;
    const int wanted =
        std::min({kMaxHelpers, QThread::idealThreadCount() - 1, int(batch.size() / kBundlesPerHelper)});
    for (int i = 0; i < wanted; ++i)
        if (QThreadPool::globalInstance()->tryStart([&work, &finished] {
                work();
                finished.release();
            }))
            ++started;
    work();
    finished.acquire(started);
}

// A folder being walked: its listing and the next entry to visit.
struct Level {
    FolderItem folder;
    std::unique_ptr<OpenFolder> open;
    bool throughLink; // reached through a link on the way down
    std::size_t next = 0;
};

class Walk {
  public:
    Walk(Corvane::PluginTable &plugins, const QString &extension, const QString &typeLabel)
        : plugins_(plugins), extension_(extension), typeLabel_(typeLabel) {}

    // Depth first, in name order. A folder that cannot be listed counts as empty.
    void Run(const FolderItem &top) {
        Enter(top, false);
        while (!levels_.empty()) {
            Level &level = levels_.back();
            if (level.next == level.open->Entries().size()) {
                onPath_.erase(level.open->Identity());
                levels_.pop_back();
                continue;
            }
            const FolderEntry &entry = level.open->Entries()[level.next++];
            try {
                Visit(level, entry); // may add a level: `level` is not used after it
            } catch (const std::exception &) {
                // One item that fails never ends the scan.
            }
        }
        Flush();
    }

  private:
    Corvane::PluginTable &plugins_;
    const QString &extension_;
    const QString &typeLabel_;
    std::vector<Level> levels_;
    // A folder is entered at most once by its own path and at most once through a link, and never
    // again while it is being walked: links among folders then cost at most two walks of each.
    std::unordered_set<FolderIdentity, FolderIdentityHash> onPath_, enteredDirectly_, enteredThroughLink_;
    std::vector<FoundBundle> batch_;
    const QLocale locale_ = QLocale::system();
    // Bundles share few distinct dates; each is written out once per walk.
    std::unordered_map<qint64, QString> dateTexts_;

    void Enter(const FolderItem &folder, bool throughLink) {
        std::unique_ptr<OpenFolder> open;
        try {
            open = std::make_unique<OpenFolder>(folder);
            const FolderIdentity identity = open->Identity();
            if (onPath_.contains(identity))
                return;
            if (!(throughLink ? enteredThroughLink_ : enteredDirectly_).insert(identity).second)
                return;
            open->List();
        } catch (const IOException &) {
            return; // cannot be listed: counts as empty
        }
        if (levels_.size() >= kHeldFolders)
            open->ReleaseHandle();
        onPath_.insert(open->Identity());
        levels_.push_back(Level{.folder = folder, .open = std::move(open), .throughLink = throughLink});
    }

    // One item of a folder being walked, reached by its name from the folder's handle; once a link is
    // followed the item is its target, reached by its full path.
    void Visit(const Level &level, const FolderEntry &entry) {
        using Kind = FolderEntry::Kind;
        const FolderItem child(level.folder.Path() / entry.name);
        FolderItem item = child;
        Kind kind = entry.kind;
        int at = level.open->Handle();
        bool throughLink = level.throughLink;
        if (kind == Kind::Link || kind == Kind::Unknown) {
            // A link stands for what it names: its name, date and path are the target's.
            item = ResolveLinks(child);
            if (!(item == child)) {
                at = AT_FDCWD;
                throughLink = true;
            }
            kind = Kind::Unknown;
        }
        // A bundle of the format: its name ends with the extension and it is a package. The name is
        // tested first because it costs no file-system call. A bundle is not entered.
        if (item.Name().endsWith(extension_, Qt::CaseInsensitive) && BundleInfo(item, at).IsPackage()) {
            batch_.push_back(FoundBundle{.item = std::move(item)});
            if (batch_.size() >= kBatch)
                Flush();
            return;
        }
        if (kind == Kind::Folder || (kind == Kind::Unknown && item.ResolvesToFolder()))
            Enter(item, throughLink);
    }

    // Reads the bundles found so far and appends their rows in the order they were found.
    void Flush() {
        ReadBundles(batch_);
        for (FoundBundle &found : batch_)
            if (found.read)
                AppendRow(found);
        batch_.clear();
    }

    void AppendRow(const FoundBundle &found) {
        const auto dateText = DateText(found.modified);
        if (!dateText)
            return;
        Corvane::PluginRow row;
        const QString name = found.item.Name();
        row[Corvane::kPluginColumnName] = name.left(std::max<qsizetype>(0, name.size() - extension_.size()));
        row[Corvane::kPluginColumnVersion] = found.version;
        row[Corvane::kPluginColumnType] = typeLabel_;
        row[Corvane::kPluginColumnArchitecture] = found.architecture;
        row[Corvane::kPluginColumnManufacturer] = found.identifier.section('.', 1, 1).toLower();
        row[Corvane::kPluginColumnModDate] = *dateText;
        row[Corvane::kPluginColumnIdentifier] = found.identifier;
        row[Corvane::kPluginColumnPath] = found.item.NativePath();
        row[Corvane::kPluginColumnModSeconds] = QString::number(found.modified);
        plugins_.push_back(std::move(row));
    }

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
        auto [at, added] = dateTexts_.try_emplace(date.toJulianDay());
        if (added)
            at->second = locale_.toString(date, QLocale::ShortFormat);
        return at->second;
    }
};

} // namespace

void Corvane::EnumeratePlugins(const FolderItem &folder, PluginTable &plugins, const QString &extension,
                               const QString &typeLabel) {
    if (!folder.Exists())
        return;
    ::tzset();
    Walk(plugins, extension, typeLabel).Run(folder);
}
