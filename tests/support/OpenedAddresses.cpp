/*
 * Registers itself as the desktop handler for each scheme and appends every address passed to
 * Open. It unregisters those schemes when destroyed.
 */
#include "OpenedAddresses.h"

#include <QDesktopServices>

OpenedAddresses::OpenedAddresses(std::initializer_list<QString> schemes) : schemes_(schemes) {
    // Open is named by string, so it must stay a slot with this exact signature.
    for (const QString &scheme : schemes_)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

OpenedAddresses::~OpenedAddresses() {
    for (const QString &scheme : schemes_)
        QDesktopServices::unsetUrlHandler(scheme);
}

QStringList OpenedAddresses::Texts() const {
    QStringList texts;
    for (const QUrl &url : opened)
        texts << url.toString();
    return texts;
}

void OpenedAddresses::Open(const QUrl &url) {
    opened << url;
}
