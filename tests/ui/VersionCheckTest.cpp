#include "MainWindowSession.h"
#include "ModalAnswer.h"

#include "ui/AboutWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A loopback web server with one answer for every request, or none at all.
class UpdateSite {
  public:
    // An empty status line means the server takes the connection and never answers.
    UpdateSite(QByteArray statusLine, QByteArray body)
        : statusLine_(std::move(statusLine)), body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                    socket->setProperty("request", request);
                    if (!request.contains("\r\n\r\n") || statusLine_.isEmpty())
                        return;
                    ++requests;
                    if (onRequest)
                        onRequest();
                    socket->write("HTTP/1.1 " + statusLine_ +
                                  "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                    socket->disconnectFromHost();
                });
            }
        });
        qputenv("CORVANE_UPDATE_URL", Address().toUtf8());
    }
    ~UpdateSite() { qunsetenv("CORVANE_UPDATE_URL"); }
    QString Address() const {
        return QString("http://127.0.0.1:%1/corvaneversion.txt").arg(server_.serverPort());
    }
    int requests = 0;
    // Runs when a request has come in, before it is answered.
    std::function<void()> onRequest;

  private:
    QTcpServer server_;
    QByteArray statusLine_;
    QByteArray body_;
};

const QString kLatest = "The latest version on corvane.example is: ";

} // namespace

TEST(VersionCheckTest, TheValueStandsBetweenTheFirstAndTheSecondEqualsSign) {
    struct Case {
        const char *body;
        const char *value;
    };
    const Case cases[] = {
        {"latest=2.6.0", "2.6.0"},
        {"latest=2.6.0\n", "2.6.0\n"},
        {"latest=2.6.0\nbeta=2.7", "2.6.0\nbeta"},
        {"=2.6", "2.6"},
        {"2.6.0", ""},
        {"", ""},
        {"a==b", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MainWindow::VersionField(c.body), c.value) << c.body;
}

TEST(VersionCheckTest, AnAnswer200GivesTheLatestVersion) {
    UpdateSite site("200 OK", "latest=2.6.0");
    EXPECT_EQ(MainWindow::LatestVersionLine(), kLatest + "2.6.0");
    EXPECT_EQ(site.requests, 1);
}

TEST(VersionCheckTest, AnyOtherStatusOrNoServerGivesTheFailureLine) {
    {
        UpdateSite site("404 Not Found", "latest=9.9.9");
        EXPECT_EQ(MainWindow::LatestVersionLine(), "Couldn't get latest version");
        EXPECT_EQ(site.requests, 1);
    }
    {
        UpdateSite site("204 No Content", "");
        EXPECT_EQ(MainWindow::LatestVersionLine(), "Couldn't get latest version");
    }
    QString closedPort;
    {
        UpdateSite gone("200 OK", "latest=1");
        closedPort = gone.Address();
    }
    qputenv("CORVANE_UPDATE_URL", closedPort.toUtf8());
    EXPECT_EQ(MainWindow::LatestVersionLine(), "Couldn't get latest version");
    // Only the web is asked, never a local file.
    qputenv("CORVANE_UPDATE_URL", "file:///etc/hostname");
    EXPECT_EQ(MainWindow::LatestVersionLine(), "Couldn't get latest version");
    qunsetenv("CORVANE_UPDATE_URL");
}

TEST(VersionCheckTest, ASiteThatNeverAnswersIsGivenUpAfterFiveSeconds) {
    UpdateSite site("", "");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(MainWindow::LatestVersionLine(), "Couldn't get latest version");
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LE(clock.elapsed(), 8000);
}

TEST(VersionCheckTest, OnlyTheFirstFourKibibytesAreRead) {
    UpdateSite site("200 OK", "latest=" + QByteArray(200 * 1024, '9'));
    const QString line = MainWindow::LatestVersionLine();
    EXPECT_TRUE(line.startsWith(kLatest + "999"));
    EXPECT_EQ(line.size(), kLatest.size() + 4096 - QByteArray("latest=").size());
}

namespace {

// Runs the About command and answers its modal About box with OK; gives the texts it showed.
struct ShownAbout {
    QString label;
    QString version;
};
ShownAbout ChooseAbout(MainWindow *window) {
    ShownAbout shown;
    // The check runs an event loop of its own before the box opens; the answer waits for the box.
    ModalAnswer<AboutWindow> answer(
        [&shown](AboutWindow *about) {
            shown = {.label = about->LabelAbout->text(), .version = about->ButtonVersion->text()};
            QTest::mouseClick(about->ButtonOK, Qt::LeftButton);
        },
        10000);
    window->HelpAboutCorvane2()->trigger();
    EXPECT_FALSE(answer.WatchdogFired()) << "OK did not close the About box";
    return shown;
}

} // namespace

TEST(VersionCheckTest, TheAboutCommandShowsTheVersionAndTheLatestVersionInTheAboutBox) {
    UpdateSite site("200 OK", "latest=2.6 <b>&</b>");
    MainWindowSession session;
    const ShownAbout shown = ChooseAbout(session.Window());
    EXPECT_EQ(shown.label, "Corvane 2 - version: 2.5.35");
    // Plain text: the tags stay visible and "&" is doubled so that it shows as itself.
    EXPECT_EQ(shown.version, kLatest + "2.6 <b>&&</b>");
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());

    ChooseAbout(session.Window());
    EXPECT_EQ(site.requests, 2) << "every About asks the site again";
}

TEST(VersionCheckTest, TheAboutBoxSaysSoWhenTheSiteFails) {
    UpdateSite site("404 Not Found", "latest=9.9.9");
    MainWindowSession session;
    const ShownAbout shown = ChooseAbout(session.Window());
    EXPECT_EQ(shown.label, "Corvane 2 - version: 2.5.35");
    EXPECT_EQ(shown.version, "Couldn't get latest version");
}

namespace {
// The cursor shape the whole program shows over its own, or -1 for none.
int OverrideCursor() {
    return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
}
} // namespace

// The busy cursor shows while the check waits for the site, and is gone by the time the box
// shows, whether the site answered or not.
TEST(VersionCheckTest, TheBusyCursorShowsWhileTheCheckWaitsAndIsGoneWhenTheBoxShows) {
    for (const bool answering : {true, false}) {
        SCOPED_TRACE(answering ? "the site answers" : "nothing listens");
        std::optional<UpdateSite> site(std::in_place, "200 OK", "latest=2.6.0");
        int whileWaiting = -2;
        site->onRequest = [&whileWaiting] { whileWaiting = OverrideCursor(); };
        if (!answering) {
            const QString closed = site->Address();
            site.reset();
            qputenv("CORVANE_UPDATE_URL", closed.toUtf8());
        }
        MainWindowSession session;
        int whileShown = -2;
        ModalAnswer<AboutWindow> answer(
            [&whileShown](AboutWindow *about) {
                whileShown = OverrideCursor();
                QTest::mouseClick(about->ButtonOK, Qt::LeftButton);
            },
            10000);
        ASSERT_EQ(OverrideCursor(), -1);
        session.Window()->HelpAboutCorvane2()->trigger();
        ASSERT_TRUE(answer.Answered());
        if (answering) {
            EXPECT_EQ(whileWaiting, int(Qt::WaitCursor));
        }
        EXPECT_EQ(whileShown, -1);
        EXPECT_EQ(OverrideCursor(), -1);
        qunsetenv("CORVANE_UPDATE_URL");
    }
}
