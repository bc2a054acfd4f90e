#pragma once

#include "MainWindowSession.h"
#include "OpenedAddresses.h"
#include "PreferenceTreeBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "app/App.h"
#include "app/MasterBackupFolder.h"
#include "platform/Dialogs.h"
#include "ui/main/ControlTable.h"

#include <QDate>
#include <QTest>
#include <gtest/gtest.h>

// A main window over a throw-away home, driven through its controls like a person would.
class PreferencePagesTest : public ::testing::Test {
  protected:
    MainWindowSession session;
    ThrowAwayEnvironment &environment = session.environment;

    // The default master backup folder, "Corvane 2" in Documents; made only when a test asks.
    std::filesystem::path Master() const { return environment.Documents() / "Corvane 2"; }
    void MakeMaster() const { std::filesystem::create_directories(Master()); }

    MainWindow *Window() { return session.Window(); }

    // Start-up again with `folder` remembered as the master backup folder, as after a run in
    // which the user chose it; before the window opens.
    void StartWithRememberedMaster(const std::filesystem::path &folder) {
        session.Store().setString("Backup Folder", Q(folder));
        App::InitFolders();
    }
    // A folder the user chose on a disk that is not there now.
    std::filesystem::path UnpluggedMaster() const { return environment.Top() / "Unplugged" / "Backups"; }

    // Shows the page and clicks the control on it.
    void Press(QWidget *control, int page) {
        Window()->Pages()->setCurrentIndex(page);
        ASSERT_TRUE(control->isVisible());
        ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    }
    void PressConfirmed(QWidget *control, int page, bool answer = true) {
        Dialogs::QueueConfirmAnswer(answer);
        Press(control, page);
    }

    QStringList Rows() {
        QStringList rows;
        for (int row = 0; row < Window()->PopupSnapshot()->count(); ++row)
            rows << Window()->PopupSnapshot()->itemText(row);
        return rows;
    }
    QString SelectedRow() {
        QComboBox *list = Window()->PopupSnapshot();
        return list->currentIndex() >= 0 ? list->currentText() : QString();
    }

    // The entries of the one result box shown: under its title and "(errors below)".
    static QStringList ShownEntries(const QString &title) {
        const QStringList shown = Dialogs::ShownMessages();
        const QString head = title + "\n\n\n(errors below)\n\n";
        if (shown.size() != 1 || !shown.first().startsWith(head)) {
            ADD_FAILURE() << "no one box of entries under " << title.toStdString() << ": "
                          << shown.join("\n--\n").toStdString();
            return {};
        }
        return shown.first().mid(head.size()).split("\n\n");
    }

    static QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }
    static QString BackupName(int number) {
        return QStringLiteral("%1 Backup %2").arg(Today()).arg(number, 4, 10, QLatin1Char('0'));
    }
    static QString Q(const std::filesystem::path &path) { return QString::fromStdString(path.string()); }
};
