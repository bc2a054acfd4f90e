#pragma once

#include <QPixmap>
#include <memory>

// The program's named pictures. Each is loaded at its first use and the same picture is handed
// out afterwards; a picture that could not be loaded is tried again at the next call.
using Picture = std::shared_ptr<const QPixmap>;

Picture IconBackup();
Picture IconFolders();
Picture IconPlugins();
Picture IconProToolsNotRunning();
Picture IconProToolsRunning();
Picture IconRestore();
Picture IconTrash();
Picture MainIcon();
