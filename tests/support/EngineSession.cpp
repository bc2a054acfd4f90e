/*
 * Sets up the start-up state an engine expects and undoes it in reverse order on destruction. It
 * also counts the log lines already present, so that RunLog returns only what followed.
 */
#include "EngineSession.h"

#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "platform/Notifier.h"

EngineSession::EngineSession(const ThrowAwayEnvironment &environment) : environment_(environment) {
    App::UserDefaults = std::make_unique<SettingsStore>();
    App::InitFolders();
    // Counted after InitFolders, so lines written while the folders and log are set up are left
    // out of RunLog.
    openingLines_ = environment_.LogMessages().size();
    Notifier::SetHandler([this](const QString &text) { messages << text; });
}

EngineSession::~EngineSession() {
    // Cleared first, because the handler captures this.
    Notifier::SetHandler({});
    Corvane::MasterBackupFolder.reset();
    App::CloseLog();
    App::UserDefaults.reset();
}

QStringList EngineSession::RunLog() const {
    return environment_.LogMessages().mid(openingLines_);
}
