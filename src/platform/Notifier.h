#pragma once

#include <QString>
#include <functional>

// How code without windows tells the user something: the window layer installs a handler
// that shows a message box; tests install one that records the texts.
namespace Notifier {
using Handler = std::function<void(const QString &text)>;

void ShowMessage(const QString &text);
// Installs a handler and returns the one it replaces. An empty handler restores the default,
// which writes the text to the program's standard error.
Handler SetHandler(Handler handler);
} // namespace Notifier
