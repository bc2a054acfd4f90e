#include "platform/Reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QUrl>

namespace {

// A file manager started on demand by the bus needs a moment; a stuck one must not hold the
// window for long.
constexpr int kFileManagerTimeoutMs = 5000;

// The item's address with its name's bytes kept exactly, whatever their encoding.
QString FileAddress(const FolderItem &item) {
    const std::string &path = item.Path().native();
    return QStringLiteral("file://") +
           QString::fromLatin1(QByteArray(path.data(), qsizetype(path.size())).toPercentEncoding("/"));
}

// The freedesktop file-manager interface, which the common file managers provide on the session bus.
bool AskFileManager(const FolderItem &item) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{FileAddress(item)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool Reveal::ShowItem(const FolderItem &item) {
    if (AskFileManager(item))
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(item.Parent().NativePath()));
}
