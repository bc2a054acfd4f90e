#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Thin wrappers over the system's dialogs. Each remembers the texts it showed, and a test can
// queue the next answer so that no modal loop waits for a person.
namespace Dialogs {
// A plain-text message box with an OK button.
void MessageBox(const QString &text, QWidget *parent = nullptr);

// The texts shown so far by MessageBox, oldest first.
QStringList ShownMessages();
void ClearShownMessages();
// When set, MessageBox records its text and returns without showing a window.
void SetHeadless(bool headless);
} // namespace Dialogs
