#include "Restore.h"

#include "Catalogue.h"
#include "Locations.h"
#include "Messages.h"
#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "app/Utilities.h"
#include "platform/Notifier.h"
#include "platform/StandardFolders.h"

#include <QSet>
#include <cerrno>
#include <filesystem>

namespace {

using namespace Corvane;

constexpr const char *kDocumentsRoutine = "Restore101ProToolsDocuments";

// The backup folder of that name. The name must stay one step inside the master backup folder,
// so that a restore can never read from anywhere else.
FolderItem BackupFolderNamed(const QString &backupName) {
    const bool refused = backupName.isEmpty() || backupName == QLatin1String(".") ||
                         backupName == QLatin1String("..") || backupName.contains(QLatin1Char('/')) ||
                         backupName.contains(QChar(0));
    if (!refused && MasterBackupFolder && MasterBackupFolder->ResolvesToFolder()) {
        const FolderItem backup = MasterBackupFolder->Child(backupName);
        if (backup.ResolvesToFolder())
            return backup;
    }
    throw IOException(kBackupFolderDoesntExist(), -1);
}

std::optional<FolderItem> BaseFolder(LiveBase base) {
    switch (base) {
    case LiveBase::UserPreferences:
        return SpecialFolder::Preferences();
    case LiveBase::SharedDocuments:
        return SpecialFolder::SharedDocuments();
    case LiveBase::UserDocuments:
        return SpecialFolder::Documents();
    case LiveBase::None:
        break;
    }
    return std::nullopt;
}

// The live folder below the item's base folder: every name of `names` in turn. Nothing when the
// system cannot name the base folder.
std::optional<FolderItem> LiveFolder(LiveBase base, const QStringList &names) {
    std::optional<FolderItem> folder = BaseFolder(base);
    if (folder) {
        for (const QString &name : names)
            folder = folder->Child(name);
    }
    return folder;
}

QStringList PathNames(const char *path) {
    return QString::fromUtf8(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// A single item of the catalogue: its copy in the backup goes into the live folder that holds it.
void RestoreSingleItem(const QString &backupName, const char *itemName) {
    const FolderItem backup = BackupFolderNamed(backupName);
    BuildRestoreFolders();
    const CatalogueItem &item = CatalogueItemNamed(itemName);
    QStringList liveNames = PathNames(item.livePath);
    const QString name = liveNames.takeLast();
    RestorePrefItem(BackupPlace(backup, item).Child(name), LiveFolder(item.liveBase, liveNames));
}

// Within a full restore each failure of the folder builder is told once, though the restore
// builds the live folders ten times. Outside one (nothing here) every failure is told.
std::optional<QSet<QString>> &BuildFailuresTold() {
    static std::optional<QSet<QString>> told;
    return told;
}

class RestoreRun {
  public:
    RestoreRun() { BuildFailuresTold().emplace(); }
    ~RestoreRun() { BuildFailuresTold().reset(); }
    RestoreRun(const RestoreRun &) = delete;
    RestoreRun &operator=(const RestoreRun &) = delete;
};

void ShowBuildFailure(const IOException &failure) {
    const QString text = FailureEntry(kFailedBuildRestoreFolders(), failure);
    if (std::optional<QSet<QString>> &told = BuildFailuresTold()) {
        if (told->contains(text))
            return;
        told->insert(text);
    }
    Notifier::ShowMessage(text);
}

void MakeFolderIfMissing(const FolderItem &folder) {
    if (!folder.CheckedExists())
        folder.CreateFolder();
}

// Makes `folder` when it is missing, with every missing folder on the way. Below the user's home
// folder the way starts there: a home folder that is not there is never made.
void MakeFolderAndParentsIfMissing(const FolderItem &folder) {
    const std::optional<FolderItem> home = SpecialFolder::Home();
    const std::filesystem::path below =
        home ? folder.Path().lexically_normal().lexically_relative(home->Path().lexically_normal())
             : std::filesystem::path();
    if (below.empty() || *below.begin() == ".." || *below.begin() == ".") {
        if (!folder.CheckedExists())
            folder.CreateFolders();
        return;
    }
    FolderItem step = *home;
    for (const std::filesystem::path &name : below) {
        step = FolderItem(step.Path() / name);
        MakeFolderIfMissing(step);
    }
}

// The live item is a link: the backup's item goes where the link leads and the link stays.
// A file replaces the file there; a folder is merged into the folder there.
void RestoreThroughLink(const FolderItem &source, const FolderItem &target) {
    if (!source.IsFolder()) {
        if (target.ResolvesToFolder())
            throw MakeIOException("A folder stands where the link leads", target.Path(), EISDIR);
        Utilities::DeepCopy(source, target);
        return;
    }
    if (!target.ResolvesToFolder())
        throw MakeIOException("Cannot restore into", target.Path(), target.Exists() ? ENOTDIR : ENOENT);
    std::optional<IOException> firstFailure;
    for (const FolderItem &child : source.Children()) {
        try {
            Utilities::DeepCopy(child, target);
        } catch (const IOException &failure) {
            if (!firstFailure)
                firstFailure = failure;
        }
    }
    if (firstFailure)
        throw *firstFailure;
}

} // namespace

void Corvane::BuildRestoreFolders() {
    try {
        if (const auto shared = SpecialFolder::SharedDocuments())
            MakeFolderIfMissing(shared->Child(QStringLiteral("Pro Tools")));
    } catch (const IOException &failure) {
        ShowBuildFailure(failure);
    }
    try {
        if (const auto preferences = SpecialFolder::Preferences())
            MakeFolderAndParentsIfMissing(
                preferences->Child(QStringLiteral("Avid")).Child(QStringLiteral("Pro Tools")));
    } catch (const IOException &failure) {
        ShowBuildFailure(failure);
    }
}

void Corvane::RestorePrefItem(const std::optional<FolderItem> &source,
                              const std::optional<FolderItem> &destination) {
    if (!source || !source->CheckedExists())
        return;
    if (!destination)
        throw IOException(kRestoreItemNil(), -1);
    // The live folder and a live item that is a link are followed (in the shared folder only as
    // FollowLinks allows), so the restore writes where they lead and the links stay links.
    const FolderItem folder = FollowLinks(*destination);
    // Copying into anything but an existing folder would write the item under the folder's name.
    if (!folder.ResolvesToFolder())
        throw MakeIOException("Cannot restore into", destination->Path(), folder.Exists() ? ENOTDIR : ENOENT);
    const FolderItem live = folder.ChildNamedLike(*source);
    if (live.IsSymbolicLink())
        RestoreThroughLink(*source, FollowLinks(live));
    else
        Utilities::DeepCopy(*source, folder);
}

void Corvane::Restore03MIDISetup(const QString &backupName) {
    RestoreSingleItem(backupName, "AudioMIDISetup");
}

void Corvane::Restore06ProToolsPrefs(const QString &backupName) {
    RestoreSingleItem(backupName, "ProToolsPrefs");
}

void Corvane::Restore07LastUsedandCarbonPIO(const QString &backupName) {
    const FolderItem backup = BackupFolderNamed(backupName);
    BuildRestoreFolders();
    const CatalogueItem &item = CatalogueItemNamed("LastUsedPIO");
    const FolderItem sourceFolder = BackupPlace(backup, item);
    if (!sourceFolder.CheckedExists())
        return;
    const std::optional<FolderItem> target = LiveFolder(item.liveBase, PathNames(item.livePath));
    // One file that fails does not keep the others from being restored; the first failure is
    // reported once all were tried.
    std::optional<IOException> firstFailure;
    for (const FolderItem &entry : sourceFolder.Children()) {
        if (!entry.CheckedExists() || !item.liveTest.Passes(entry.Name()))
            continue;
        try {
            RestorePrefItem(entry, target);
        } catch (const IOException &failure) {
            if (!firstFailure)
                firstFailure = failure;
        }
    }
    if (firstFailure)
        throw *firstFailure;
}

void Corvane::Restore09DSIPrefs(const QString &backupName) {
    RestoreSingleItem(backupName, "DSIPrefs");
}

void Corvane::Restore10ProToolsPlist(const QString &backupName) {
    RestoreSingleItem(backupName, "ProToolsPlist");
}

void Corvane::Restore12MiscSettings(const QString &backupName) {
    RestoreSingleItem(backupName, "MiscSettings");
}

void Corvane::Restore13InstalledAAXPluginsOld(const QString &backupName) {
    RestoreSingleItem(backupName, "AAXPluginCacheOld");
}

void Corvane::Restore15Workspace(const QString &backupName) {
    RestoreSingleItem(backupName, "Workspace");
}

void Corvane::Restore101ProToolsDocuments(const QString &backupName) {
    const FolderItem backup = BackupFolderNamed(backupName);
    BuildRestoreFolders();
    for (const CatalogueItem &item : ItemCatalogue()) {
        if (item.restoreRoutine == nullptr || std::string_view(item.restoreRoutine) != kDocumentsRoutine)
            continue;
        QStringList liveNames = PathNames(item.livePath);
        const QString name = liveNames.takeLast();
        const FolderItem source = BackupPlace(backup, item).Child(name);
        if (!source.CheckedExists())
            continue;
        const std::optional<FolderItem> destination = LiveFolder(item.liveBase, liveNames);
        // The documents "Pro Tools" folder is the user's own; it, and even Documents, may not be
        // there yet.
        if (destination)
            MakeFolderAndParentsIfMissing(*destination);
        RestorePrefItem(source, destination);
    }
}

QStringList Corvane::RestorePrefs(const QString &backupName) {
    try {
        BackupFolderNamed(backupName);
    } catch (const IOException &refusal) {
        return {refusal.Message()};
    }

    struct Step {
        const char *line;
        void (*routine)(const QString &);
        MessageText failureText;
    };
    static const Step kSteps[] = {
        {"Restoring Audio MIDI...", Restore03MIDISetup, kFailedRestoreAudioMIDISetup},
        {"Restoring Pro Tools Prefs...", Restore06ProToolsPrefs, kFailedRestoreProToolsPrefs},
        {"Restoring Pro Tools IO...", Restore07LastUsedandCarbonPIO, kFailedRestoreLastUsedPIO},
        {"Restoring DSI Prefs...", Restore09DSIPrefs, kFailedRestoreDSIPrefs},
        {"Restoring Pro Tools Plist...", Restore10ProToolsPlist, kFailedRestoreProToolsPlist},
        {"Restoring Misc Settings...", Restore12MiscSettings, kFailedRestoreMiscSettings},
        {"Restoring AAX Plugin Cache OLD...", Restore13InstalledAAXPluginsOld, kFailedRestoreAAXPlugins},
        {"Restoring Workspace...", Restore15Workspace, kFailedRestoreWorkspace},
        {"Restoring Pro Tools Documents...", Restore101ProToolsDocuments, kFailedRestoreProToolsDocuments},
    };

    const RestoreRun run;
    QStringList failures;
    BuildRestoreFolders();
    for (const Step &step : kSteps) {
        try {
            App::Log(QString::fromUtf8(step.line));
            step.routine(backupName);
            App::Log(QStringLiteral("Done"));
        } catch (const IOException &failure) {
            App::Log(QStringLiteral("Failed"));
            failures << FailureEntry(step.failureText(), failure);
        }
    }
    return failures;
}
