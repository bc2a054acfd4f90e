#pragma once

#include <QString>
#include <stdexcept>

// A file-system failure: what went wrong and the system's error number
// (errno on POSIX, -1 where the system gave none).
class IOException : public std::runtime_error {
  public:
    IOException(const QString &message, int errorNumber)
        : std::runtime_error(message.toStdString()), message_(message), errorNumber_(errorNumber) {}

    const QString &Message() const { return message_; }
    int ErrorNumber() const { return errorNumber_; }

  private:
    QString message_;
    int errorNumber_;
};

// Raised where a required object (a special folder, a window) is missing.
class NilObjectException : public std::runtime_error {
  public:
    explicit NilObjectException(const QString &what) : std::runtime_error(what.toStdString()) {}
};
