#include "app/Pictures.h"

#include <gtest/gtest.h>

TEST(PicturesTest, EachNamedPictureLoadsOnceAndIsShared) {
    const std::pair<const char *, Picture (*)()> accessors[] = {
        {"IconBackup", IconBackup},
        {"IconFolders", IconFolders},
        {"IconPlugins", IconPlugins},
        {"IconProToolsNotRunning", IconProToolsNotRunning},
        {"IconProToolsRunning", IconProToolsRunning},
        {"IconRestore", IconRestore},
        {"IconTrash", IconTrash},
        {"MainIcon", MainIcon},
    };
    for (const auto &[name, accessor] : accessors) {
        const Picture first = accessor();
        ASSERT_NE(first, nullptr) << name;
        EXPECT_FALSE(first->isNull()) << name;
        EXPECT_EQ(accessor().get(), first.get()) << name << " is loaded once and handed out again";
    }
    EXPECT_NE(IconProToolsRunning()->toImage(), IconProToolsNotRunning()->toImage())
        << "the two status pictures must be told apart";
}
