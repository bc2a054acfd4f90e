#include "platform/RunningApplications.h"

#include <QDir>
#include <QFile>

// Every process counts as an application; its name is /proc/<pid>/comm (at most 15 bytes).
QStringList RunningApplications::SystemNames() {
    QStringList names;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isProcess = false;
        entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        QFile comm(QStringLiteral("/proc/") + entry + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // gone since the folder was listed
        QByteArray name = comm.readAll();
        if (name.endsWith('\n'))
            name.chop(1);
        if (name.isEmpty())
            continue;
        names.append(QString::fromUtf8(name));
    }
    return names;
}
