/*
 * Keeps the settings in a per-user QSettings of the platform's native format, and each method
 * reads, writes, removes or checks one key through it. Reads convert the stored value, so a
 * missing or unconvertible entry gives an empty string, 0 or false.
 */
#include "SettingsStore.h"

SettingsStore::SettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, "Corvane", "Corvane 2") {}

QString SettingsStore::stringForKey(const QString &key) const {
    return settings_.value(key).toString();
}

long long SettingsStore::integerForKey(const QString &key) const {
    return settings_.value(key).toLongLong();
}

bool SettingsStore::boolForKey(const QString &key) const {
    return settings_.value(key).toBool();
}

void SettingsStore::setString(const QString &key, const QString &value) {
    settings_.setValue(key, value);
}

void SettingsStore::setInteger(const QString &key, long long value) {
    settings_.setValue(key, value);
}

void SettingsStore::setBool(const QString &key, bool value) {
    settings_.setValue(key, value);
}

void SettingsStore::removeObjectForKey(const QString &key) {
    settings_.remove(key);
}

bool SettingsStore::hasKey(const QString &key) const {
    return settings_.contains(key);
}

bool SettingsStore::synchronize() {
    // sync() writes pending changes and reloads those other processes made; status() then tells
    // whether that failed.
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

QString SettingsStore::FileName() const {
    return settings_.fileName();
}
