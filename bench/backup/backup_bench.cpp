// Times the full backup of a realistic Pro Tools preference set (the 17 items, 5,000 small
// preset files in the nine documents folders) against cp -a of the same sources into the same
// folder layout on the same disk. Prints both times and their ratio.
#include "PreferenceTreeBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "preferences/Backup.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPresetFiles = 5000;
constexpr int kDocumentsFolders = 9;
constexpr int kRounds = 7;

// Wraps a path in single quotes for sh; each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s', and spaces stay inside one argument.
QString Quoted(const fs::path &path) {
    return "'" + QString::fromStdString(path.string()).replace("'", "'\\''") + "'";
}

// The same copies as the backup, done by cp -a into a folder with the backup's layout.
QString CopyScript(const PreferenceTreeBuilder::Tree &tree, const fs::path &target) {
    const fs::path preferences = target / "Library/Preferences";
    const fs::path avid = preferences / "Avid/Pro Tools";
    const fs::path shared = target / "Shared";
    const fs::path documents = target / "Pro Tools";
    // mkdir -p makes every parent; the Application Support folder is made although no cp writes
    // into it, so the layout matches the backup's.
    QString script = "mkdir -p " + Quoted(avid) + " " + Quoted(shared) + " " + Quoted(documents) + " " +
                     Quoted(target / "Library/Application Support/Avid/Pro Tools");
    // Each copy joins the script with &&, so the shell stops at the first failing step and returns
    // its nonzero status; items.at throws if the tree lacks a name.
    auto copy = [&](std::initializer_list<const char *> items, const fs::path &into) {
        script += " && cp -a";
        for (const char *item : items)
            script += " " + Quoted(tree.items.at(item));
        script += " " + Quoted(into);
    };
    copy({"AudioMIDISetup", "ProToolsPlist"}, preferences);
    copy({"DSIPrefs", "AAXPluginCacheOld", "ProToolsPrefs"}, avid);
    // The glob stays outside the quotes so the shell expands it: only the .pio files are copied,
    // not their folder; with no match, cp gets the literal pattern and fails.
    script += " && cp -a " + Quoted(tree.items.at("LastUsedPIO")) + "/*.pio " + Quoted(avid);
    copy({"Workspace", "MiscSettings"}, shared);
    copy({"ClipEffectsPresets", "FadePresets", "Grooves", "IOSettings", "PlugInMaps", "PlugInSettings",
          "ProToolsPresets", "SessionTemplates", "TrackPresets"},
         documents);
    return script;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Sorts its own copy and needs at least one value; with kRounds of 7 the index is 3, the exact
// middle.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    ThrowAwayEnvironment environment;
    // The store must exist before InitFolders, which reads the stored backup folder from it and
    // opens the log.
    App::UserDefaults = std::make_unique<SettingsStore>();
    App::InitFolders();

    PreferenceTreeBuilder::Options options;
    // Ceiling division: (5000 + 8) / 9 = 556 files per folder, 5,004 in all, so at least
    // kPresetFiles are written.
    options.filesPerDocumentsFolder = (kPresetFiles + kDocumentsFolders - 1) / kDocumentsFolders;
    options.trashOnlyItems = false;
    const auto tree = PreferenceTreeBuilder::Write(options);
    const fs::path master = environment.Top() / "Backups";
    const fs::path copies = environment.Top() / "Copies";
    fs::create_directories(master);
    fs::create_directories(copies);
    // Set after InitFolders, which would otherwise replace it with the stored or default folder.
    Corvane::MasterBackupFolder = FolderItem(master);
    std::printf("preference set: %zu files\n", tree.files.size());

    std::vector<double> backups;
    std::vector<double> cps;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        // An empty list means success; the round's time is recorded before the check, and any
        // message ends the run with status 1.
        const QStringList results = Corvane::BackupPrefs();
        backups.push_back(Seconds(std::chrono::steady_clock::now() - start));
        if (!results.isEmpty()) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(results.join("; ")));
            return 1;
        }

        // Each round copies into its own folder, copies/0 to copies/6, so no round overwrites
        // another's files; the script is built before the timer starts.
        const QString script = CopyScript(tree, copies / std::to_string(round));
        start = std::chrono::steady_clock::now();
        // The timed span includes starting the shell; a negative result (shell not started or
        // crashed) counts as failure like a nonzero exit.
        const int status = QProcess::execute("/bin/sh", {"-c", script});
        cps.push_back(Seconds(std::chrono::steady_clock::now() - start));
        if (status != 0) {
            std::fprintf(stderr, "cp -a failed\n");
            return 1;
        }
    }

    const double backup = Median(backups);
    const double cp = Median(cps);
    std::printf("BackupPrefs: %.1f ms (median of %d)\n", backup * 1000, kRounds);
    std::printf("cp -a:       %.1f ms (median of %d)\n", cp * 1000, kRounds);
    std::printf("ratio:       %.2fx (target at most 1.3x)\n", backup / cp);
    // Closes the log that InitFolders opened.
    App::CloseLog();
    return 0;
}
