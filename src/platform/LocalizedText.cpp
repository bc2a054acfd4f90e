/*
 * Always returns englishDefault, ignoring the key and the language.
 */
#include "LocalizedText.h"

QString LocalizedText(const QString &key, const QString &englishDefault, const QString &language) {
    (void)key;
    (void)language;
    return englishDefault;
}
