#pragma once

#include "app/MasterBackupFolder.h"
#include "platform/FolderItem.h"

#include <QString>

// Where the plug-in folders, the Pro Tools logs and the two base folders of the preference items
// live, as native path texts. None of these tests, makes or opens the folder it names.
// Machine-wide folders lie under the system root (SpecialFolder::SystemRoot).
namespace Corvane {

// "<root>/Library/Application Support/Avid/Audio/Plug-Ins" and the same with " (Unused)".
QString GetAAXPluginsFolder();
QString GetAAXPluginsUnusedFolder();

// Built on the machine-wide or the user's Library folder; worked out at the first successful
// call and kept for the rest of the run. Throw NilObjectException when the platform has no
// such folder; a failed call is not remembered, so the next one asks again.
QString GetAUGlobalPluginsFolder();   // <Library>/Audio/Plug-Ins/Components
QString GetAUUserPluginsFolder();     // <UserLibrary>/Audio/Plug-Ins/Components
QString GetVSTGlobalPluginsFolder();  // <Library>/Audio/Plug-Ins/VST
QString GetVSTUserPluginsFolder();    // <UserLibrary>/Audio/Plug-Ins/VST
QString GetVST3GlobalPluginsFolder(); // <Library>/Audio/Plug-Ins/VST3
QString GetVST3UserPluginsFolder();   // <UserLibrary>/Audio/Plug-Ins/VST3
QString GetLogsFolder();              // <UserLibrary>/Logs/Avid

// The base folders of the trash locations, ending with "/" so that a relative path can be
// appended directly. Worked out at every call; NilObjectException when the folder is unknown.
QString GetUserPreferencesFolder();
QString GetSharedDocumentsFolder();

// Where `item` leads once the links on its way are followed ("following aliases"); the part that
// does not exist yet is kept as written. The shared documents folder can be written by every
// user, so a link inside it is followed only when it belongs to this user or to root; any other
// raises IOException naming the link. Every engine that reaches into the shared folder goes
// through here.
FolderItem FollowLinks(const FolderItem &item);

// A leading "~/" read as the user's home folder; any other text, or any text when the home folder
// is unknown, comes back unchanged.
QString ExpandHomePath(const QString &path);

} // namespace Corvane
