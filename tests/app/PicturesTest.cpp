/*
 * Checks every named picture accessor: each returns a non-null picture, hands back the same object
 * on a second call, and matches pixel for pixel the PNG of the same name in the Qt resources.
 */
#include "app/Pictures.h"

#include <QImage>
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
        // Comparing the raw pointers shows that the second call returns the shared picture, not a
        // fresh load.
        EXPECT_EQ(accessor().get(), first.get()) << name << " is loaded once and handed out again";
        // Every pixel, colour and transparency, as Qt's own image reader sees the file.
        const QImage expected = QImage(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(expected.isNull()) << name;
        EXPECT_EQ(first->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected) << name;
    }
    EXPECT_NE(IconProToolsRunning()->toImage(), IconProToolsNotRunning()->toImage())
        << "the two status pictures must be told apart";
}
