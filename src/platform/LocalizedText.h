#pragma once

#include <QString>

// Looks up a user-visible text by its key ("Owner.kName"). No translations are shipped,
// so the English default comes back; the key keeps the door open for them.
QString LocalizedText(const QString &key, const QString &englishDefault, const QString &language = {});
