/*
 * Sends user messages to one process-wide handler kept in a function-local static, or to qWarning
 * when no handler is set.
 */
#include "Notifier.h"

#include <QDebug>

namespace {
Notifier::Handler &CurrentHandler() {
    static Notifier::Handler handler;
    return handler;
}
} // namespace

void Notifier::ShowMessage(const QString &text) {
    if (CurrentHandler())
        CurrentHandler()(text);
    else
        qWarning().noquote() << text;
}

Notifier::Handler Notifier::SetHandler(Handler handler) {
    Handler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}
