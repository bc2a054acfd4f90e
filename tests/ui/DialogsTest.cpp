/*
 * Exercises the Dialogs layer in two modes. Headless, Confirm, ChooseFolder and SaveFile take
 * queued answers first in, first out, and give a cancel when nothing is queued. Shown, a
 * ModalAnswer watches for the real modal window and acts on it. Every call's text is recorded, and
 * the fixture clears records and queues around each test. The last two tests check that a very
 * tall or very wide message stays on screen, shows its whole text, and closes with OK.
 */
#include "platform/Dialogs.h"
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Each test starts with nothing shown or queued.
class DialogsTest : public ::testing::Test {
  protected:
    // Clearing here also drops answers queued by an earlier test, which would otherwise answer
    // this test's first call.
    void SetUp() override { Dialogs::ClearShownMessages(); }
    // TearDown puts headless mode back because several tests turn it off; without this, the next
    // test would bring up real windows.
    void TearDown() override {
        Dialogs::ClearShownMessages();
        Dialogs::SetHeadless(true);
    }
};
} // namespace

TEST_F(DialogsTest, QueuedAnswersAreTakenInOrderAndTheTextsRemembered) {
    Dialogs::QueueConfirmAnswer(true);
    Dialogs::QueueConfirmAnswer(false);
    EXPECT_TRUE(Dialogs::Confirm("Are you sure?", "It cannot be undone"));
    EXPECT_FALSE(Dialogs::Confirm("Really?", "Still cannot"));
    EXPECT_FALSE(Dialogs::Confirm("Nothing queued", "Cancel")) << "headless, nothing queued: Cancel";
    // Each confirmation is recorded as title and text joined by a newline, in call order,
    // including the one nothing answered.
    EXPECT_EQ(Dialogs::ShownConfirmations(),
              QStringList(
                  {"Are you sure?\nIt cannot be undone", "Really?\nStill cannot", "Nothing queued\nCancel"}));

    Dialogs::QueueFolderAnswer(QString("/Users/engineer/Backups"));
    // A queued nullopt is returned as is, the same result as a cancelled chooser.
    Dialogs::QueueFolderAnswer(std::nullopt);
    EXPECT_EQ(Dialogs::ChooseFolder("/start"), std::optional<QString>("/Users/engineer/Backups"));
    EXPECT_EQ(Dialogs::ChooseFolder("/again"), std::nullopt);
    EXPECT_EQ(Dialogs::ShownFolderChoosers(), QStringList({"/start", "/again"}));

    Dialogs::QueueSaveAnswer(QString("/tmp/list.xlsx"));
    EXPECT_EQ(Dialogs::SaveFile("/docs", "pluginlist.xlsx", "*.xlsx"),
              std::optional<QString>("/tmp/list.xlsx"));
    // Only one save answer was queued, so this second call finds the queue empty and yields
    // nullopt.
    EXPECT_EQ(Dialogs::SaveFile("/tmp", "pluginlist.xlsx", "*.xlsx"), std::nullopt);
    // The save dialog records the suggested name and, in a separate list, the folder it starts in.
    EXPECT_EQ(Dialogs::ShownSaveDialogs(), QStringList({"pluginlist.xlsx", "pluginlist.xlsx"}));
    EXPECT_EQ(Dialogs::ShownSaveDialogFolders(), QStringList({"/docs", "/tmp"}));
}

TEST_F(DialogsTest, AQueuedAnswerIsTakenWithoutShowingAWindow) {
    // Headless is off, so if a queued answer were ignored, a real dialog would come up and the
    // watchdog would fire.
    Dialogs::SetHeadless(false);
    Dialogs::QueueConfirmAnswer(true);
    Dialogs::QueueFolderAnswer(QString("/chosen"));
    // Nothing is to be answered: a window that comes up is left to the watchdog.
    ModalAnswer<QWidget> shown([](QWidget *) {});
    EXPECT_TRUE(Dialogs::Confirm("Trash?", "Backed up first"));
    EXPECT_EQ(Dialogs::ChooseFolder("/"), std::optional<QString>("/chosen"));
    EXPECT_FALSE(shown.WatchdogFired()) << "a dialog was shown although its answer was queued";
}

TEST_F(DialogsTest, TheSaveDialogOpensInItsStartFolderOfferingTheSuggestedName) {
    QTemporaryDir start;
    ASSERT_TRUE(start.isValid());
    Dialogs::SetHeadless(false);
    QString shownFolder;
    QStringList shownFiles;
    // The callback reads what the dialog shows, then rejects it, so SaveFile returns nullopt.
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        shownFolder = dialog->directory().absolutePath();
        shownFiles = dialog->selectedFiles();
        dialog->reject();
    });
    EXPECT_EQ(Dialogs::SaveFile(start.path(), "pluginlist.xlsx", "*.xlsx"), std::nullopt);
    EXPECT_TRUE(answer.Answered()) << "no save dialog came up";
    EXPECT_EQ(shownFolder.toStdString(), start.path().toStdString());
    // The joined list must be exactly one entry: the suggested name inside the start folder.
    EXPECT_EQ(shownFiles.join('|').toStdString(), start.filePath("pluginlist.xlsx").toStdString());
}

TEST_F(DialogsTest, ClearingForgetsWhatWasShownAndDropsQueuedAnswers) {
    // A queued answer and a recorded message both exist before the clear; afterwards neither may
    // be left.
    Dialogs::QueueConfirmAnswer(true);
    Dialogs::MessageBox("shown");
    Dialogs::ClearShownMessages();
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
    EXPECT_FALSE(Dialogs::Confirm("Left over?", "no answer queued"));
}

// A result that lists a failure for every item (a full disk, a Trash that cannot be made) comes up
// whole on the screen: every entry can be read and OK can be reached with the mouse.
TEST_F(DialogsTest, AMessageTallerThanTheScreenStaysOnItWithItsWholeTextAndOK) {
    // Four header lines plus 17 items of four lines each make 72 lines, far more than one box can
    // show at its natural height.
    QStringList lines{"Backed Up Items", "", "", "(errors below)"};
    for (int item = 1; item <= 17; ++item)
        lines << ""
              << ""
              << "Backup folder doesn't exist"
              << QString("No space left on device: \"/Users/engineer/Documents/Pro Tools/Item %1\" Error: 28")
                     .arg(item);
    const QString text = lines.join('\n');

    Dialogs::SetHeadless(false);
    ModalAnswer<QDialog> answer([&](QDialog *box) {
        // availableGeometry leaves out screen areas the platform reserves, so the box must fit in
        // the part a window can use.
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box->frameGeometry()))
            << "box " << box->frameGeometry().height() << " high on a screen " << screen.height() << " high";
        // The text may sit in a QLabel or in a QTextEdit that scrolls; either passes only if it
        // holds the text unchanged.
        bool wholeText = false;
        for (const QLabel *label : box->findChildren<QLabel *>())
            wholeText = wholeText || label->text() == text;
        for (const QTextEdit *view : box->findChildren<QTextEdit *>())
            wholeText = wholeText || view->toPlainText() == text;
        EXPECT_TRUE(wholeText);
        QAbstractButton *ok = nullptr;
        // Mnemonic ampersands are stripped, so "&OK" and "OK" both match; if several match, the
        // last one found is used.
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text().remove('&') == "OK")
                ok = button;
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible());
        // The button's own rectangle, mapped to screen coordinates, must lie on the screen, so the
        // mouse can reach it.
        EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        // A real click, rather than closing the box from code, is what proves OK closes it; the
        // watchdog check afterwards relies on this.
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    Dialogs::MessageBox(text);

    EXPECT_TRUE(answer.Answered()) << "no box came up";
    EXPECT_FALSE(answer.WatchdogFired()) << "OK did not close the box";
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{text});
}

// A path longer than a line (a name of 250 bytes) is broken within the path: every line of the box
// can be read to its end, none is cut off at the box's edge.
TEST_F(DialogsTest, ALongPathIsWrappedWithinTheBoxNotCutOffAtItsEdge) {
    // 25 + 250 + 5 gives a path of 280 characters, with no space inside the file name, so breaking
    // only at spaces cannot fit it.
    const QString path = "/home/engineer/Documents/" + QString(250, QLatin1Char('n')) + ".xlsx";
    const QString text = "\"Save to Excel...\" could not be completed:\nThe workbook \"" + path +
                         "\" could not be written: File name too long";

    Dialogs::SetHeadless(false);
    ModalAnswer<QDialog> answer([&](QDialog *box) {
        EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
        // The widget that shows the text, and the width of its widest line as laid out there.
        const QWidget *shown = nullptr;
        // Whichever widget holds the text sets these two; they stay 0 when none does, and the
        // assert below catches that.
        int widestLine = 0;
        int visibleWidth = 0;
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() != text)
                continue;
            shown = label;
            visibleWidth = label->contentsRect().width();
            // For a label, this is the width QFontMetrics needs for the text wrapped in the
            // contents rectangle; a word wider than that rectangle makes the bound wider than the
            // label.
            widestLine = label->fontMetrics()
                             .boundingRect(label->contentsRect(), Qt::TextWordWrap | Qt::TextExpandTabs, text)
                             .width();
        }
        for (const QTextEdit *view : box->findChildren<QTextEdit *>()) {
            if (view->toPlainText() != text)
                continue;
            shown = view;
            visibleWidth = view->viewport()->width();
            // A horizontal scroll range of 0 means no line reaches past the viewport.
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
                view->document()->documentLayout()->blockBoundingRect(block); // lays the block out
                const QTextLayout *layout = block.layout();
                for (int line = 0; line < layout->lineCount(); ++line)
                    widestLine = std::max(widestLine, qCeil(layout->lineAt(line).naturalTextWidth()));
            }
        }
        ASSERT_NE(shown, nullptr) << "the text is not shown whole";
        // The text widget's rectangle, mapped into the box, must lie wholly inside the box, so no
        // part of it is clipped by the box's edge.
        EXPECT_TRUE(box->rect().contains(QRect(shown->mapTo(box, QPoint(0, 0)), shown->size())));
        EXPECT_LE(widestLine, visibleWidth) << "a line is cut off at the edge";
        QAbstractButton *ok = nullptr;
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text().remove('&') == "OK")
                ok = button;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    Dialogs::MessageBox(text);

    EXPECT_TRUE(answer.Answered()) << "no box came up";
    EXPECT_FALSE(answer.WatchdogFired()) << "OK did not close the box";
    EXPECT_EQ(Dialogs::ShownMessages(), QStringList{text});
}
