#include "ui/AboutWindow.h"
#include "ModalAnswer.h"
#include "OpenedAddresses.h"
#include "WindowChecks.h"
#include "app/App.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class AboutWindowTest : public ::testing::Test {
  protected:
    // What the program hands to the browser.
    OpenedAddresses desktop{"https", "http"};
    AboutWindow window;

    void SetUp() override {
        window.SetAboutText("Corvane 2 - version: 2.5.35");
        window.SetVersionText("The latest version on corvane.example is: 2.6.0");
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    QPushButton *Button(const char *name) const {
        auto *button = window.findChild<QPushButton *>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    QLabel *Label(const char *name) const {
        auto *label = window.findChild<QLabel *>(name);
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
};

TEST_F(AboutWindowTest, ShowsTheIconAndTheTextsItsOpenerSet) {
    EXPECT_EQ(window.windowTitle(), "About Corvane 2");
    EXPECT_EQ(window.size(), QSize(400, 230));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window cannot be resized";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(Label("Canvas1")->pixmap().isNull()) << "the program's icon is shown";
    EXPECT_EQ(Label("LabelAbout")->text(), "Corvane 2 - version: 2.5.35");
    EXPECT_EQ(Button("ButtonVersion")->text(), "The latest version on corvane.example is: 2.6.0");
    EXPECT_EQ(Button("ButtonOK")->text(), "OK");
    EXPECT_TRUE(Button("ButtonOK")->isDefault());
    EXPECT_FALSE(Button("ButtonVersion")->autoDefault());
    EXPECT_TRUE(desktop.opened.isEmpty());

    ExpectCaptionsFit(window);
    SaveScreenshotIfAsked(window, "about-window");
}

// The version button opens the maker's site at every press, whatever it says, and changes nothing.
TEST_F(AboutWindowTest, TheVersionButtonOpensTheMakersSiteEachTime) {
    window.SetVersionText("Couldn't get latest version");
    QTest::mouseClick(Button("ButtonVersion"), Qt::LeftButton);
    QTest::mouseClick(Button("ButtonVersion"), Qt::LeftButton);

    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0], desktop.opened[1]);
    EXPECT_EQ(desktop.opened[0], QUrl(App::WebSite())) << "the same site as the copyright label";
    EXPECT_TRUE(desktop.opened[0].path().isEmpty() || desktop.opened[0].path() == "/");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Button("ButtonVersion")->text(), "Couldn't get latest version");
    EXPECT_EQ(Label("LabelAbout")->text(), "Corvane 2 - version: 2.5.35");
}

TEST_F(AboutWindowTest, OKCloses) {
    QTest::mouseClick(Button("ButtonOK"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Return presses OK even from the version button, and opens nothing; Escape leaves the box open.
TEST_F(AboutWindowTest, KeysWithFocusOnTheVersionButton) {
    QPushButton *version = Button("ButtonVersion");
    version->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(version->hasFocus());

    QTest::keyClick(version, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "Escape does not close the About box";

    QTest::keyClick(version, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Text from the update site is shown literally: an "&" is no keyboard mnemonic, and a long text
// is cut.
TEST_F(AboutWindowTest, TheVersionTextIsShownLiterallyAndCut) {
    window.SetVersionText("The latest version on corvane.example is: R&D build");
    QPushButton *version = Button("ButtonVersion");
    EXPECT_EQ(version->text(), "The latest version on corvane.example is: R&&D build");

    // Alt+D would press a button whose caption marks "D" as its mnemonic.
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400 && desktop.opened.isEmpty())
        QTest::qWait(20);
    EXPECT_TRUE(desktop.opened.isEmpty()) << "the caption's \"&\" became a shortcut";

    window.SetVersionText(QString(10000, QChar('9')));
    EXPECT_EQ(version->text(), QString(AboutWindow::kMaxVersionTextLength, QChar('9')));
}

// The line the About command makes, with a version of the usual form, stands whole on the button;
// a longer text from the update site is drawn shortened in the middle, its end still in sight,
// never cut off at the button's edges.
TEST_F(AboutWindowTest, TheVersionLineFitsItsButtonAndALongerOneIsShortenedNotClipped) {
    QPushButton *version = Button("ButtonVersion");
    window.SetVersionText(MainWindow::kLatestVersionAvailable() + "2.10.135");
    EXPECT_LE(version->sizeHint().width(), version->width());
    EXPECT_FALSE(CaptionReachesAnEdge(version));

    const QString longer =
        MainWindow::kLatestVersionAvailable() + "2.10.135 (build 4711, for every studio machine)";
    window.SetVersionText(longer);
    EXPECT_EQ(version->text(), longer) << "the caption stays whole";
    EXPECT_FALSE(CaptionReachesAnEdge(version));
}

// A version file ends its line as text files do; the line end is part of the caption but draws
// nothing: the button looks exactly as without it, on one line, not pushed out of its top.
TEST_F(AboutWindowTest, ALineEndInTheVersionTextDrawsNothing) {
    QPushButton *version = Button("ButtonVersion");
    window.SetVersionText(MainWindow::kLatestVersionAvailable() + "2.6.0");
    const QImage oneLine = version->grab().toImage();

    for (const char *ending : {"\n", "\r\n"}) {
        window.SetVersionText(MainWindow::kLatestVersionAvailable() + "2.6.0" + ending);
        EXPECT_EQ(version->text(), MainWindow::kLatestVersionAvailable() + "2.6.0" + ending);
        EXPECT_TRUE(version->grab().toImage() == oneLine)
            << "drawn otherwise after " << std::strlen(ending) - 1 << " CR";
    }
}

// Shown modally: the call returns once the box is closed, here by Return.
TEST(AboutWindowModalTest, ShowModalReturnsWhenTheBoxCloses) {
    QString caption;
    ModalAnswer<AboutWindow> answer([&](AboutWindow *box) {
        caption = box->ButtonVersion->text();
        QTest::keyClick(box, Qt::Key_Return);
    });

    AboutWindow::ShowModal("Corvane 2 - version: 2.5.35", "Couldn't get latest version");

    EXPECT_TRUE(answer.Answered());
    EXPECT_FALSE(answer.WatchdogFired()) << "Return did not close the box";
    EXPECT_EQ(caption, "Couldn't get latest version");
}

} // namespace
