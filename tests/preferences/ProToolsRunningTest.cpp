/*
 * Checks IsProToolsRunning() two ways: on a given list of process names, and on the live process
 * list. In the list case only an exact whole-name match counts, in any letter case. The live case
 * uses a copied program started under the watched name.
 */
#include "preferences/ProToolsRunning.h"

#include "support/ThrowAwayEnvironment.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Case {
    QStringList names;
    bool running;
};

TEST(ProToolsRunningTest, OnlyTheWholeNameInAnyLetterCaseCounts) {
    const Case cases[] = {
        {{}, false},
        {{"Finder", "Pro Tools", "Dock"}, true},
        {{"PRO TOOLS"}, true},
        {{"pro tools"}, true},
        {{"Pro Tools Helper"}, false},
        {{" Pro Tools"}, false},
        {{"Pro Tools "}, false},
        {{"ProTools"}, false},
        {{"Pro"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Corvane::IsProToolsRunning(c.names), c.running) << c.names.join('|').toStdString();
}

TEST(ProToolsRunningTest, SeesARealProcessNamedProTools) {
    ThrowAwayEnvironment environment;
    const QString program = QString::fromStdString((environment.Top() / "Pro Tools").string());
    // A copy of /bin/sleep under that file name runs as a process with that name.
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));

    QProcess process;
    // The argument "60" keeps the process alive for the check; the kill below ends it early.
    process.start(program, {"60"});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    EXPECT_TRUE(Corvane::IsProToolsRunning());

    process.kill();
    ASSERT_TRUE(process.waitForFinished());
    // Waiting for the process to finish makes sure it is gone before the second check.
    EXPECT_FALSE(Corvane::IsProToolsRunning());
}

} // namespace
