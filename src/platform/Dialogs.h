#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Thin wrappers over the system's dialogs, always plain text. Each remembers the texts it showed,
// and a test can queue the next answer so that no modal loop waits for a person: a queued answer
// is taken instead of showing the dialog.
namespace Dialogs {
// A message box with an OK button.
void MessageBox(const QString &text, QWidget *parent = nullptr);

// A question with an explanation under it, an action button and Cancel. True when the user
// chose the action button.
bool Confirm(const QString &message, const QString &explanation, const QString &actionCaption = "Ok",
             QWidget *parent = nullptr);

// A folder chooser that opens at startFolder. The chosen folder's path, or nothing when cancelled.
std::optional<QString> ChooseFolder(const QString &startFolder, QWidget *parent = nullptr);

// A save dialog that opens at startFolder offering suggestedName, with a file-type filter such as
// "*.xlsx". The chosen file's path, or nothing when cancelled.
std::optional<QString> SaveFile(const QString &startFolder, const QString &suggestedName,
                                const QString &filter, QWidget *parent = nullptr);

// What was shown so far, oldest first: message-box texts; confirmations as the message, a line
// end and the explanation; the folder chooser's start folder; the save dialog's suggested name
// and its start folder.
QStringList ShownMessages();
QStringList ShownConfirmations();
QStringList ShownFolderChoosers();
QStringList ShownSaveDialogs();
QStringList ShownSaveDialogFolders();
// Forgets what was shown and drops answers still queued.
void ClearShownMessages();

// The next answers, taken in order. A dialog with nothing queued shows itself, or, when
// headless, answers Cancel.
void QueueConfirmAnswer(bool chooseAction);
void QueueFolderAnswer(std::optional<QString> folder);
void QueueSaveAnswer(std::optional<QString> file);
// When set, dialogs record their texts and never show a window.
void SetHeadless(bool headless);
} // namespace Dialogs
