/*
 * Turns the platform's special folders into native path texts for the plug-in, log and trash
 * locations. FolderPath is the one place that asks a SpecialFolder source for a folder, and it
 * throws when there is none. Cached wraps FolderPath for the seven getters whose texts are kept in
 * the optionals below. The preference and shared-documents bases and the AAX folders are rebuilt
 * at every call. ExpandHomePath and FollowLinks adapt a given path rather than naming a folder.
 */
#include "Locations.h"

#include "platform/IOException.h"
#include "platform/StandardFolders.h"

#include <optional>

namespace {

using FolderSource = std::optional<FolderItem> (*)();

QString FolderPath(FolderSource source, const char *what) {
    const std::optional<FolderItem> folder = source();
    if (!folder)
        throw NilObjectException(QStringLiteral("No %1 folder").arg(QLatin1String(what)));
    // The suffixes that callers append begin with "/", so they join this text directly.
    return folder->NativePath();
}

// Remembers the text only once it was worked out, so that a failure is tried again next time.
QString Cached(std::optional<QString> &cache, FolderSource source, const char *what, const char *suffix) {
    if (!cache)
        cache = FolderPath(source, what) + QLatin1String(suffix);
    return *cache;
}

QString UnderSystemRoot(const char *relative) {
    return QString::fromStdString((SpecialFolder::SystemRoot() / relative).string());
}

// Each optional stays empty until its own getter first succeeds, and is then kept for the whole
// run, so a folder that moves later is not seen.
std::optional<QString> mAUGlobalPluginsFolder;
std::optional<QString> mAUUserPluginsFolder;
std::optional<QString> mVSTGlobalPluginsFolder;
std::optional<QString> mVSTUserPluginsFolder;
std::optional<QString> mVST3GlobalPluginsFolder;
std::optional<QString> mVST3UserPluginsFolder;
std::optional<QString> mLogsFolder;

} // namespace

QString Corvane::GetAAXPluginsFolder() {
    return UnderSystemRoot("Library/Application Support/Avid/Audio/Plug-Ins");
}

QString Corvane::GetAAXPluginsUnusedFolder() {
    // Plain text is appended to the folder text, so the result names a sibling folder,
    // "...Plug-Ins (Unused)", not a child.
    return GetAAXPluginsFolder() + QStringLiteral(" (Unused)");
}

QString Corvane::GetAUGlobalPluginsFolder() {
    return Cached(mAUGlobalPluginsFolder, SpecialFolder::Library, "Library", "/Audio/Plug-Ins/Components");
}

QString Corvane::GetAUUserPluginsFolder() {
    return Cached(mAUUserPluginsFolder, SpecialFolder::UserLibrary, "user Library",
                  "/Audio/Plug-Ins/Components");
}

QString Corvane::GetVSTGlobalPluginsFolder() {
    return Cached(mVSTGlobalPluginsFolder, SpecialFolder::Library, "Library", "/Audio/Plug-Ins/VST");
}

QString Corvane::GetVSTUserPluginsFolder() {
    return Cached(mVSTUserPluginsFolder, SpecialFolder::UserLibrary, "user Library", "/Audio/Plug-Ins/VST");
}

QString Corvane::GetVST3GlobalPluginsFolder() {
    return Cached(mVST3GlobalPluginsFolder, SpecialFolder::Library, "Library", "/Audio/Plug-Ins/VST3");
}

QString Corvane::GetVST3UserPluginsFolder() {
    return Cached(mVST3UserPluginsFolder, SpecialFolder::UserLibrary, "user Library", "/Audio/Plug-Ins/VST3");
}

QString Corvane::GetLogsFolder() {
    return Cached(mLogsFolder, SpecialFolder::UserLibrary, "user Library", "/Logs/Avid");
}

QString Corvane::GetUserPreferencesFolder() {
    return FolderPath(SpecialFolder::Preferences, "Preferences") + QLatin1Char('/');
}

QString Corvane::GetSharedDocumentsFolder() {
    return FolderPath(SpecialFolder::SharedDocuments, "shared documents") + QLatin1Char('/');
}

QString Corvane::ExpandHomePath(const QString &path) {
    if (!path.startsWith(QLatin1String("~/")))
        return path;
    const std::optional<FolderItem> home = SpecialFolder::Home();
    if (!home)
        return path;
    // mid(1) drops only the "~" and keeps the "/", so "~/Library/Caches/Waves" becomes
    // <home>/Library/Caches/Waves.
    return home->NativePath() + path.mid(1);
}

FolderItem Corvane::FollowLinks(const FolderItem &item) {
    const std::optional<FolderItem> shared = SpecialFolder::SharedDocuments();
    return item.FollowLinks(shared ? shared->Path() : std::filesystem::path());
}
