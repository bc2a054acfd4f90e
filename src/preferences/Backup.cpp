#include "Backup.h"

#include "Catalogue.h"
#include "Locations.h"
#include "Messages.h"
#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "platform/Notifier.h"

#include <QDate>
#include <algorithm>

namespace {

using namespace Corvane;

constexpr int kHighestBackupNumber = 9999;

// The folders of a new backup, in the order they are made. "Library/Application Support" is
// made with its child so that the branch below it can exist at all.
constexpr const char *kBackupTree[] = {
    "Pro Tools",
    "Shared",
    "Library",
    "Library/Preferences",
    "Library/Preferences/Avid",
    "Library/Preferences/Avid/Pro Tools",
    "Library/Application Support",
    "Library/Application Support/Avid",
    "Library/Application Support/Avid/Pro Tools",
};

// The backup's own order of work and the log line of each item.
struct BackupStep {
    const char *item;
    const char *logLine;
};

constexpr BackupStep kBackupSteps[] = {
    {"AudioMIDISetup", "Backing up Audio MIDI..."},
    {"ProToolsPlist", "Backing up Pro Tools PList..."},
    {"DSIPrefs", "Backing up DSI Prefs..."},
    {"AAXPluginCacheOld", "Backing up Installed AAX Plugins..."},
    {"ProToolsPrefs", "Backing up Pro Tools Prefs..."},
    {"LastUsedPIO", "Backing up Pro Tools IO..."},
    {"Workspace", "Backing up Workspace..."},
    {"MiscSettings", "Backing up Misc Settings..."},
    {"ClipEffectsPresets", "Backing up Clip Effects Presets..."},
    {"FadePresets", "Backing up Fade Presets..."},
    {"Grooves", "Backing up Grooves..."},
    {"IOSettings", "Backing up IO Settings..."},
    {"PlugInMaps", "Backing up Plug-in Maps..."},
    {"PlugInSettings", "Backing up Plug-in Settings..."},
    {"ProToolsPresets", "Backing up Pro Tools Presets..."},
    {"SessionTemplates", "Backing up Session Templates..."},
    {"TrackPresets", "Backing up Track Presets..."},
};

QString BackupFolderName(int number) {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" Backup ") +
           QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

FolderItem Descend(FolderItem folder, const char *path) {
    for (const QString &name : QString::fromUtf8(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        folder = folder.Child(name);
    return folder;
}

// Copies the item's data into the folder `place` under the item's own name, byte for byte. An
// item that is a link is followed, so that its data is saved rather than a link to it (links
// inside a copied folder stay links); a link that leads nowhere is kept as the link. Links in
// the shared folder are followed only as FollowLinks allows. A missing place gives a file error
// rather than a copy named like the place.
void CopyInto(const FolderItem &source, const FolderItem &place) {
    const FolderItem target = FollowLinks(source);
    const FolderItem &data = target.CheckedExists() ? target : source;
    data.CopyTo(place.ChildNamedLike(source));
}

// One item: its copy, or for the .pio item every matching child of its folder. An item that
// cannot be looked up (a folder on the way that cannot be searched) is a failure, not absent.
void CopyItem(const CatalogueItem &item, const FolderItem &source, const FolderItem &backupFolder) {
    if (!source.CheckedExists())
        return;
    const FolderItem place = BackupPlace(backupFolder, item);
    if (item.liveKind != ItemKind::Matches) {
        CopyInto(source, place);
        return;
    }
    for (const FolderItem &child : source.Children()) {
        if (child.CheckedExists() && item.liveTest.Passes(child.Name()))
            CopyInto(child, place);
    }
}

// The item's live place. A base folder the system cannot name (no home folder) fails the item
// like a file error, so that the items elsewhere are still backed up.
FolderItem LiveSource(const CatalogueItem &item) {
    try {
        return LiveLocation(item);
    } catch (const NilObjectException &unknownFolder) {
        throw IOException(QString::fromUtf8(unknownFolder.what()), -1);
    }
}

bool IsDefaultMasterBackupFolder(const FolderItem &folder) {
    const std::optional<FolderItem> defaultFolder = DefaultMasterBackupFolder();
    return defaultFolder && defaultFolder->Path().lexically_normal() == folder.Path().lexically_normal();
}

// A fresh home has no backup folder yet: the default one is made, with Documents when that is
// missing too. A folder the user chose is never made (it may be on a disk that is not mounted),
// and nor is anything where an item, even a link that leads nowhere, already stands.
void MakeDefaultMasterBackupFolder() {
    const FolderItem &master = *MasterBackupFolder;
    if (master.Exists() || !IsDefaultMasterBackupFolder(master))
        return;
    try {
        const FolderItem documents = master.Parent();
        if (!documents.Exists())
            documents.CreateFolder();
        master.CreateFolder();
        App::Log("Created the backup folder " + master.NativePath());
    } catch (const IOException &failure) {
        App::Log(failure.Message());
    }
}

} // namespace

// The master backup folder is followed when it is a link: one that leads nowhere is missing.
std::optional<FolderItem> Corvane::BuildBackupFolders() {
    if (!MasterBackupFolder || !MasterBackupFolder->ResolvesToItem())
        return std::nullopt;
    for (int number = 1; number <= kHighestBackupNumber; ++number) {
        const FolderItem backupFolder = MasterBackupFolder->Child(BackupFolderName(number));
        if (backupFolder.Exists())
            continue;
        try {
            backupFolder.CreateFolder();
            for (const char *folder : kBackupTree)
                Descend(backupFolder, folder).CreateFolder();
        } catch (const IOException &error) {
            Notifier::ShowMessage(FailureEntry(kFailedBuildBackupFolders(), error));
        }
        return backupFolder;
    }
    return std::nullopt;
}

QStringList Corvane::BackupPrefs() {
    return MakeBackup().entries;
}

Corvane::BackupResult Corvane::MakeBackup() {
    BackupResult result;
    QStringList &results = result.entries;
    if (!MasterBackupFolder) {
        App::Log(QStringLiteral("Master backup folder is nil"));
        results << kBackupFolderNil();
        return result;
    }
    MakeDefaultMasterBackupFolder();
    if (!MasterBackupFolder->ResolvesToItem()) {
        App::Log(QStringLiteral("Master backup folder doesn't exist"));
        results << kBackupFolderDoesntExist();
        return result;
    }
    const std::optional<FolderItem> backupFolder = BuildBackupFolders();
    if (!backupFolder) {
        App::Log(QStringLiteral("Backup folder is nil"));
        results << kBackupFolderNil();
        return result;
    }
    if (!backupFolder->Exists()) {
        App::Log(QStringLiteral("Backup folder doesn't exist"));
        results << kBackupFolderDoesntExist();
        return result;
    }
    // A folder whose subfolders could not all be made cannot hold the items' copies.
    result.madeBackupFolder =
        std::all_of(std::begin(kBackupTree), std::end(kBackupTree),
                    [&](const char *folder) { return Descend(*backupFolder, folder).Exists(); });

    for (const BackupStep &step : kBackupSteps) {
        const CatalogueItem &item = CatalogueItemNamed(step.item);
        std::optional<FolderItem> source;
        try {
            App::Log(QString::fromUtf8(step.logLine));
            source = LiveSource(item);
            CopyItem(item, *source, *backupFolder);
            App::Log(QStringLiteral("Done"));
        } catch (const IOException &error) {
            App::Log(QStringLiteral("Failed"));
            // The Plug-In Maps entry names the folder that could not be backed up.
            if (std::string_view(item.name) == "PlugInMaps" && source)
                results << kBackupFolderDoesntExist() + QLatin1Char('\n') + source->NativePath();
            else
                results << FailureEntry(kBackupFolderDoesntExist(), error);
        }
    }
    return result;
}
