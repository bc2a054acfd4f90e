#include "preferences/Locations.h"

#include "platform/IOException.h"
#include "support/ThrowAwayEnvironment.h"

#include <gtest/gtest.h>

namespace {

// A getter whose folder could not be found is asked again next time instead of giving an empty
// path for the rest of the run.
TEST(LocationsRetryTest, AFailedLookupIsNotRemembered) {
    ThrowAwayEnvironment environment;
    ::setenv("HOME", "/", 1); // no user Library; restored by the environment
    EXPECT_THROW(Corvane::GetLogsFolder(), NilObjectException);
    EXPECT_THROW(Corvane::GetUserPreferencesFolder(), NilObjectException);

    ::setenv("HOME", environment.Home().c_str(), 1);
    EXPECT_EQ(Corvane::GetLogsFolder(),
              QString::fromStdString((environment.Home() / "Library/Logs/Avid").string()));
    EXPECT_EQ(Corvane::GetUserPreferencesFolder(),
              QString::fromStdString((environment.Home() / "Library/Preferences").string()) + "/");
}

} // namespace
