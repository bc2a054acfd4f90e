#pragma once

#include <QSettings>
#include <QString>

// The application's remembered settings: texts, numbers and Booleans by key.
// A missing key reads as an empty text, 0 or false.
class SettingsStore {
  public:
    SettingsStore();

    QString stringForKey(const QString &key) const;
    long long integerForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    void setString(const QString &key, const QString &value);
    void setInteger(const QString &key, long long value);
    void setBool(const QString &key, bool value);
    void removeObjectForKey(const QString &key);
    bool hasKey(const QString &key) const;
    // Writes pending changes to disk; false when they could not be written.
    bool synchronize();
    // The file the settings are kept in.
    QString FileName() const;

  private:
    QSettings settings_;
};
