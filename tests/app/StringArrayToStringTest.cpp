/*
 * Checks StringArrayToString against worked cases: the heading is followed by two blank lines,
 * entries are separated by one and kept untrimmed, and with no entries only the heading and one
 * newline remain.
 */
#include "app/Utilities.h"

#include <gtest/gtest.h>

TEST(StringArrayToString, JoinsTheHeadingAndEntriesWithBlankLines) {
    struct Case {
        QStringList entries;
        QString expected;
    };
    const Case cases[] = {
        {{}, "Backed Up Items\n"},
        {{"(errors below)"}, "Backed Up Items\n\n\n(errors below)"},
        {{"(errors below)", "Failed to restore Workspace\nNo such file Error: 2"},
         "Backed Up Items\n\n\n(errors below)\n\nFailed to restore Workspace\nNo such file Error: 2"},
        {{" untrimmed ", ""}, "Backed Up Items\n\n\n untrimmed \n\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utilities::StringArrayToString("Backed Up Items", c.entries), c.expected);
}
