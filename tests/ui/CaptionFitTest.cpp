#include "CaptionFit.h"
#include "MainWindowSession.h"
#include "WindowChecks.h"
#include "WindowTestMain.h"

#include "app/App.h"
#include "ui/AboutWindow.h"
#include "ui/AdvancedRestoreWindow.h"
#include "ui/Controls.h"
#include "ui/MainToolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <gtest/gtest.h>

// The windows' captions under the desktop's sans-serif font. The test command runs this program
// once per common desktop font, named in CORVANE_TEST_FONT_FAMILY; the program makes it the
// sans-serif family of its run.

namespace {

// The family a font is drawn in, without the foundry fontconfig adds when two foundries make one
// ("Nimbus Sans [urw]").
QString DrawnFamily(const QFont &font) {
    return QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
}

class CaptionFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A font that is missing would be silently replaced by another: this run would then test
        // that other font again.
        if (!family.isEmpty()) {
            ASSERT_EQ(DrawnFamily(QApplication::font()).toStdString(), family.toStdString())
                << "the desktop font of this run is not installed or not the sans-serif family";
        }
    }

    // Every caption of the window shows whole, drawn in the family of this run.
    void ExpectEveryCaptionWhole(QWidget &window) {
        if (!family.isEmpty()) {
            for (const QWidget *control : window.findChildren<QWidget *>())
                EXPECT_EQ(DrawnFamily(control->font()).toStdString(), family.toStdString())
                    << control->objectName().toStdString();
        }
        ExpectCaptionsFit(window);
    }

    const QString family = qEnvironmentVariable("CORVANE_TEST_FONT_FAMILY");
};

TEST_F(CaptionFitTest, EveryPageOfTheMainWindowAtItsSmallestSize) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    ASSERT_EQ(window->centralWidget()->size(), QSize(800, 370));
    window->ProToolsTimer_Action(window->ProToolsTimer());
    // A count of five digits.
    window->plugincountlabel()->setText(QString::number(12345) + MainWindow::kLabelPluginCount());

    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        window->MainToolbar1()->ButtonAt(page)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(window->Pages()->currentIndex(), page);
        ExpectEveryCaptionWhole(*window);
    }
}

// A sorted column's heading shares its room with the sort arrow.
TEST_F(CaptionFitTest, TheListHeadingsWithTheSortArrowOnEachColumn) {
    MainWindowSession session;
    MainWindow *window = session.Window();
    window->MainToolbar1()->ButtonAt(4)->trigger();
    ListBox *list = window->ListBoxPlugins();
    for (int column = -1; column < 6; ++column) {
        SCOPED_TRACE("sorted by column " + std::to_string(column));
        list->PressHeading(column);
        QApplication::processEvents();
        ASSERT_EQ(list->header()->sortIndicatorSection(), column < 0 ? -1 : column);
        ExpectEveryCaptionWhole(*window);
    }

    // The user narrows the sorted column, then widens it: the heading follows its room.
    const auto headingFont = [&] { return list->model()->headerData(5, Qt::Horizontal, Qt::FontRole); };
    list->setColumnWidth(5, 60);
    QApplication::processEvents();
    ExpectEveryCaptionWhole(*window);
    EXPECT_TRUE(headingFont().isValid()) << "drawn smaller";
    list->setColumnWidth(5, 100 + 60);
    QApplication::processEvents();
    EXPECT_FALSE(headingFont().isValid()) << "drawn in the list's own font again";
}

TEST_F(CaptionFitTest, TheAdvancedRestoreWindow) {
    AdvancedRestoreWindow window{QString()};
    window.show();
    QApplication::processEvents();
    ExpectEveryCaptionWhole(window);
}

TEST_F(CaptionFitTest, TheAboutBoxWithEachVersionLine) {
    AboutWindow window;
    window.SetAboutText("Corvane 2 - version: " + App::Version());
    window.show();
    QApplication::processEvents();
    for (const QString &versionLine :
         {MainWindow::kLatestVersionAvailable() + "2.10.135", MainWindow::kCouldntGetLatestVersion()}) {
        SCOPED_TRACE(versionLine.toStdString());
        window.SetVersionText(versionLine);
        EXPECT_EQ(window.ButtonVersion->text(), versionLine);
        EXPECT_EQ(static_cast<ElidingButton *>(window.ButtonVersion)->ShownCaption(), versionLine)
            << "shown shortened";
        ExpectEveryCaptionWhole(window);
    }
}

// The lowest row of a widget's drawing that holds dark ink.
int LowestDarkRow(QWidget &widget) {
    const QImage image = widget.grab().toImage();
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 128)
                return y;
    return -1;
}

// The check itself sees a last line that loses its descenders, a line cut at its end and a line
// cut below, and passes the same captions with room enough.
TEST_F(CaptionFitTest, TheCheckSeesACutLastLineAndACutSingleLine) {
    QWidget window;
    // Every word reaches below the line, so whichever word ends up last does.
    auto *wrapped = new QLabel("Copying happy grey puppy yoga jumping quickly gypsy", &window);
    wrapped->setObjectName("wrapped");
    wrapped->setWordWrap(true);
    wrapped->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *single = new QLabel("Pro Tools quickly copying", &window);
    single->setObjectName("single");
    single->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.show();
    QApplication::processEvents();

    const QFontMetrics metrics = wrapped->fontMetrics();
    const QSize wrappedSize(200, wrapped->heightForWidth(200));
    ASSERT_GT(wrappedSize.height(), metrics.height()) << "two lines or more";
    const QSize singleSize(metrics.horizontalAdvance(single->text()) + 4, metrics.height() + 2);
    const auto clipped = [&](QSize wrappedAt, QSize singleAt) {
        wrapped->setGeometry(QRect(QPoint(0, 0), wrappedAt));
        single->setGeometry(QRect(QPoint(0, 100), singleAt));
        return ClippedCaptions(window);
    };
    EXPECT_EQ(clipped(wrappedSize, singleSize), QStringList());
    // Two rows of the descenders' ink cut off, whatever room the font keeps below them.
    const int wrappedInkCut = LowestDarkRow(*wrapped) - 1;
    const int singleInkCut = LowestDarkRow(*single) - 1;

    const QStringList lastLine = clipped({wrappedSize.width(), wrappedInkCut}, singleSize);
    ASSERT_EQ(lastLine.size(), 2) << lastLine.join('\n').toStdString();
    EXPECT_TRUE(
        lastLine[0].startsWith("wrapped \"Copying happy grey puppy yoga jumping quickly gypsy\": its lines"))
        << lastLine[0].toStdString();
    EXPECT_TRUE(lastLine[1].contains("\": ink at")) << lastLine[1].toStdString();

    for (const QSize cut : {QSize(singleSize.width() - 4 - metrics.averageCharWidth(), singleSize.height()),
                            QSize(singleSize.width(), singleInkCut)}) {
        const QStringList problems = clipped(wrappedSize, cut);
        ASSERT_EQ(problems.size(), 1)
            << cut.width() << "x" << cut.height() << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].startsWith("single \"Pro Tools quickly copying\": ink at"))
            << problems[0].toStdString();
    }
}

// Every kind of control with a caption: cut when too narrow, whole with room enough.
TEST_F(CaptionFitTest, TheCheckSeesEveryKindOfCaptionCut) {
    struct Case {
        QWidget *control;
        int roomy;
    };
    QWidget window;
    auto *menu = new QComboBox(&window);
    menu->addItems({"AAX", "All except AAX"});
    const Case cases[] = {
        {new QPushButton("Restore Pro Tools Preferences", &window), 300},
        {new QCheckBox("Also Trash \"Installed AAX Plugins\" cache", &window), 355},
        {new QRadioButton("Backup Preferences First", &window), 300},
        {new QGroupBox("Installed AAX Plugins", &window), 300},
        {menu, 200},
    };
    for (const Case &each : cases)
        each.control->setObjectName(each.control->metaObject()->className());
    window.show();
    QApplication::processEvents();

    for (const Case &each : cases) {
        SCOPED_TRACE(each.control->objectName().toStdString());
        for (const Case &other : cases)
            other.control->setGeometry(0, 40 * int(&other - cases), other.roomy, 30);
        EXPECT_EQ(ClippedCaptions(window), QStringList());
        each.control->resize(each.roomy / 3, 30);
        const QStringList problems = ClippedCaptions(window);
        ASSERT_FALSE(problems.isEmpty());
        for (const QString &problem : problems)
            EXPECT_TRUE(problem.startsWith(each.control->objectName() + " \"")) << problem.toStdString();
    }
}

// A label whose text does not fit its rectangle at its font size is drawn at the largest smaller
// size at which it does, under any font; one that fits keeps its size, and a new text is fitted anew.
TEST_F(CaptionFitTest, AFittingLabelDrawsATextThatDoesNotFitSmallerAndWhole) {
    QWidget window;
    auto *wrapped =
        new FittingLabel("Restore preference files from the selected Backup.\n\nPro Tools should be "
                         "closed during this operation.",
                         &window);
    wrapped->setObjectName("wrapped");
    wrapped->setWordWrap(true);
    wrapped->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont sixteen = wrapped->font();
    sixteen.setPixelSize(16);
    wrapped->setFont(sixteen);
    auto *single = new FittingLabel("12 plugins", &window);
    single->setObjectName("single");
    single->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    window.show();
    QApplication::processEvents();

    const QFontMetrics metrics(sixteen);
    const int needed = wrapped->heightForWidth(400);
    ASSERT_EQ(needed,
              metrics.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, wrapped->text()).height());
    const QSize singleSize(single->fontMetrics().horizontalAdvance("12345 plugins"), 20);
    for (const int height : {needed, needed + 30}) {
        wrapped->setGeometry(0, 0, 400, height);
        single->setGeometry(0, 200, singleSize.width(), singleSize.height());
        EXPECT_EQ(wrapped->ShownFont(), wrapped->font()) << height;
        EXPECT_EQ(single->ShownFont(), single->font());
        EXPECT_EQ(ClippedCaptions(window), QStringList());
    }

    wrapped->setGeometry(0, 0, 400, needed - 2);
    single->setText("12345678 plugins");
    EXPECT_LT(wrapped->ShownFont().pixelSize(), 16);
    EXPECT_EQ(wrapped->ShownFont().family(), wrapped->font().family());
    EXPECT_LT(QFontInfo(single->ShownFont()).pixelSize(), QFontInfo(single->font()).pixelSize());
    EXPECT_EQ(ClippedCaptions(window), QStringList());
    // The largest smaller size: one pixel more would not fit.
    QFont larger = wrapped->ShownFont();
    larger.setPixelSize(larger.pixelSize() + 1);
    EXPECT_GT(
        QFontMetrics(larger).boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, wrapped->text()).height(),
        needed - 2);
}

} // namespace

// A fontconfig file that takes the system's settings and puts the family of this run before any
// other sans-serif family; named before the application object, and with it fontconfig, starts.
int main(int argc, char **argv) {
    QTemporaryFile fontsConf;
    const QString family = qEnvironmentVariable("CORVANE_TEST_FONT_FAMILY");
    if (!family.isEmpty()) {
        if (!fontsConf.open())
            return 2;
        fontsConf.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test qual="any" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>%1</string></edit>
  </match>
</fontconfig>
)")
                            .arg(family.toHtmlEscaped())
                            .toUtf8());
        fontsConf.flush();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(fontsConf.fileName()));
    }
    return RunWindowTests(argc, argv);
}
