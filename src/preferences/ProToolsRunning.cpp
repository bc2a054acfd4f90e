/*
 * Answers whether Pro Tools is running by comparing each running application's whole name with
 * "Pro Tools", ignoring case; an empty list gives false.
 */
#include "ProToolsRunning.h"

#include "platform/RunningApplications.h"

bool Corvane::IsProToolsRunning() {
    return IsProToolsRunning(RunningApplications::Names());
}

bool Corvane::IsProToolsRunning(const QStringList &applicationNames) {
    for (const QString &name : applicationNames) {
        if (name.compare(QLatin1String("Pro Tools"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
