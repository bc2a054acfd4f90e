/*
 * Performs one blocking GET by running a local event loop until the reply finishes. A single-shot
 * deadline timer aborts the reply. A readyRead handler appends body bytes only up to maxBodyBytes
 * and aborts once that limit is reached. The outcome is then sorted in order: a cut body, a
 * timeout or cancel, a network error without an HTTP status, or a normal answer whose status and
 * remaining bytes are kept. The exported entry point wraps Get so that no exception leaves it.
 */
#include "HttpGetModule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <exception>

namespace {

HttpResponse Get(const QUrl &url, int timeoutMs, qint64 maxBodyBytes) {
    HttpResponse response;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // The transfer timeout ends a transfer that stalls, while the deadline timer started below
    // bounds the whole request however slowly data trickles in.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    bool timedOut = false;
    bool bodyCut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // With a limit of 1000 and 900 bytes held, room is 100, so at most 100 more are read; at
        // 1000 the limit is hit.
        const qint64 room = maxBodyBytes - response.body.size();
        if (room > 0)
            response.body += reply->read(room);
        if (response.body.size() >= maxBodyBytes) {
            // Enough read: keep the status and stop the transfer.
            response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            bodyCut = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    // A reply already finished will not emit finished again, so the loop would have nothing to
    // quit it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (bodyCut) {
        // The answer came; only its end was left unread.
    } else if (timedOut || reply->error() == QNetworkReply::OperationCanceledError) {
        response.error = QStringLiteral("No answer within %1 ms").arg(timeoutMs);
    } else if (reply->error() != QNetworkReply::NoError &&
               !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        response.error = reply->errorString();
    } else {
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const qint64 room = maxBodyBytes - response.body.size();
        if (room > 0)
            response.body += reply->read(room);
    }
    // The reply is deleted while the manager declared above it still exists.
    delete reply;
    return response;
}

} // namespace

extern "C" Q_DECL_EXPORT void CorvaneHttpGet(const QUrl &url, int timeoutMs, qint64 maxBodyBytes,
                                             HttpResponse &response) noexcept {
    try {
        response = Get(url, timeoutMs, maxBodyBytes);
    } catch (const std::exception &failure) {
        // The output is reset first, so fields left over from the caller's value never mix with
        // the failure text.
        response = HttpResponse();
        response.error = QString::fromLocal8Bit(failure.what());
    }
}
