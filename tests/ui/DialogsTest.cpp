#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with nothing shown or queued.
class DialogsTest : public ::testing::Test {
  protected:
    void SetUp() override { Dialogs::ClearShownMessages(); }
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
    EXPECT_EQ(Dialogs::ShownConfirmations(),
              QStringList(
                  {"Are you sure?\nIt cannot be undone", "Really?\nStill cannot", "Nothing queued\nCancel"}));

    Dialogs::QueueFolderAnswer(QString("/Users/engineer/Backups"));
    Dialogs::QueueFolderAnswer(std::nullopt);
    EXPECT_EQ(Dialogs::ChooseFolder("/start"), std::optional<QString>("/Users/engineer/Backups"));
    EXPECT_EQ(Dialogs::ChooseFolder("/again"), std::nullopt);
    EXPECT_EQ(Dialogs::ShownFolderChoosers(), QStringList({"/start", "/again"}));

    Dialogs::QueueSaveAnswer(QString("/tmp/list.xlsx"));
    EXPECT_EQ(Dialogs::SaveFile("pluginlist.xlsx", "*.xlsx"), std::optional<QString>("/tmp/list.xlsx"));
    EXPECT_EQ(Dialogs::SaveFile("pluginlist.xlsx", "*.xlsx"), std::nullopt);
    EXPECT_EQ(Dialogs::ShownSaveDialogs(), QStringList({"pluginlist.xlsx", "pluginlist.xlsx"}));
}

TEST_F(DialogsTest, AQueuedAnswerIsTakenWithoutShowingAWindow) {
    Dialogs::SetHeadless(false);
    Dialogs::QueueConfirmAnswer(true);
    Dialogs::QueueFolderAnswer(QString("/chosen"));
    // Were a dialog shown, its modal loop would wait here for a person.
    EXPECT_TRUE(Dialogs::Confirm("Trash?", "Backed up first"));
    EXPECT_EQ(Dialogs::ChooseFolder("/"), std::optional<QString>("/chosen"));
}

TEST_F(DialogsTest, ClearingForgetsWhatWasShownAndDropsQueuedAnswers) {
    Dialogs::QueueConfirmAnswer(true);
    Dialogs::MessageBox("shown");
    Dialogs::ClearShownMessages();
    EXPECT_TRUE(Dialogs::ShownMessages().isEmpty());
    EXPECT_FALSE(Dialogs::Confirm("Left over?", "no answer queued"));
}
