#include "MainWindow.h"

#include "app/App.h"
#include "platform/HttpGet.h"
#include "ui/AboutWindow.h"

namespace {
const char *const kUpdateAddress = "https://corvane.example/corvaneversion.txt";
constexpr int kUpdateTimeoutMs = 5000;
// A version file is one short line; nothing more of an answer is read.
constexpr qint64 kUpdateBodyLimit = 4096;
} // namespace

QUrl MainWindow::UpdateAddress() {
    const QString replacement = qEnvironmentVariable("CORVANE_UPDATE_URL");
    return QUrl(replacement.isEmpty() ? QString::fromLatin1(kUpdateAddress) : replacement);
}

QString MainWindow::VersionField(const QString &body) {
    return body.section(QLatin1Char('='), 1, 1);
}

QString MainWindow::LatestVersionLine() {
    const HttpResponse response = HttpGet(UpdateAddress(), kUpdateTimeoutMs, kUpdateBodyLimit);
    if (!response.Answered() || response.status != 200)
        return kCouldntGetLatestVersion();
    return kLatestVersionAvailable() + VersionField(QString::fromUtf8(response.body));
}

bool MainWindow::HelpAboutCorvane2_Action() {
    QString versionLine;
    {
        // The site may take up to five seconds to answer, or not answer at all.
        BusyCursor busy;
        versionLine = LatestVersionLine();
    }
    const QString aboutText = "Corvane 2 - version: " + App::Version();
    AboutWindow::ShowModal(aboutText, versionLine, this);
    return true;
}
