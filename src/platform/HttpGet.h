#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The answer to one HTTP GET: the status code and the start of the body, or why there is none.
struct HttpResponse {
    int status = 0;
    QByteArray body;
    // Empty when an answer came; otherwise what went wrong (no network, time-out, refused...).
    QString error;

    bool Answered() const { return error.isEmpty(); }
};

// Sends one GET to an http or https address, without retry, and waits for the answer for at
// most timeoutMs in all. Only the first maxBodyBytes of the body are kept; the transfer stops
// there. While it waits, other events run but the user's input is held back. Never throws.
HttpResponse HttpGet(const QUrl &url, int timeoutMs, qint64 maxBodyBytes);
