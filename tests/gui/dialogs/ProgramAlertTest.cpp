// The boxes that look at the effect manager's current programs, over the
// application's bundle with the manager initialised from its templates.
#include "tests/gui/dialogs/AlertFixture.h"

#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"

namespace dialogtest
{
namespace
{
using Tumbra::DialogManager;

// Makes a fresh effect manager for each test and destroys it afterwards, so names and edited flags
// set by one test don't reach the next. The tests use both working items without checking them;
// the asserts in SetUp guarantee them, since a fatal failure there skips the test body.
class ProgramAlertTest : public AlertTest
{
protected:
    void SetUp() override
    {
        manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
        ASSERT_TRUE(manager->initialize());
        ASSERT_NE(manager->GetWorkingGuitarItem(), nullptr);
        ASSERT_NE(manager->GetWorkingQXRItem(), nullptr);
    }

    void TearDown() override { CGRVSingleton<CTUEffectManager>::DestroyInstance(); }

    CTUEffectManager* manager = nullptr;
};

TEST_F(ProgramAlertTest, TheOverwriteBoxNamesTheCurrentProgramOfTheTypesFamily)
{
    for (auto [program, name] : { std::pair<CTUItemData*, const char*>(manager->GetWorkingGuitarItem(), "Crunch Lead"),
                                  std::pair<CTUItemData*, const char*>(manager->GetWorkingQXRItem(), "Vocal Cut") })
    {
        // The key goes first, so that the plain name set next is the one the box has to show.
        program->GetXml()->removeAttribute("LocalizedKey");
        program->SetName(name);
    }
    const auto messageTemplate =
        CGRVResource::sm_pInstance->GetLocalizedString("AlertDialogWindow_OverwriteSaveConfirmation_Message");
    // Without the placeholder no name could appear, and both programs would give the same message.
    ASSERT_TRUE(messageTemplate.contains("***"));

    juce::String message;
    // Answers in the user's place: it keeps the text and returns 1, which the call under test
    // passes on. Each box overwrites the text, so it is compared before the next call.
    DialogManager::setAnswerer([&](Tumbra::AlertBox& box) {
        message = box.getMessage();
        return 1;
    });
    EXPECT_EQ(DialogManager::alertItemOverwrite("Effect_300"), 1);
    EXPECT_EQ(message, DialogManager::insertProgramName(messageTemplate, "Crunch Lead") + "\n\n\n");
    EXPECT_EQ(DialogManager::alertItemOverwrite("QXR_300"), 1);
    EXPECT_EQ(message, DialogManager::insertProgramName(messageTemplate, "Vocal Cut") + "\n\n\n");
}

TEST_F(ProgramAlertTest, AnEditedGuitarProgramMayBeUploadedOverAnotherUsersItemOnlyWhenAccepted)
{
    logIn("alice");
    juce::XmlElement element("Item");
    element.setAttribute("Type", "Effect_300");
    element.setAttribute("Author", "bob");
    auto* item = new CTUItemData(element);
    // The answer is 0 for the whole test, so the differing results below come from the arguments
    // and the edited flag, not from the user.
    DialogManager::setAnswerer([](Tumbra::AlertBox&) { return 0; });

    manager->GetWorkingGuitarItem()->setEdited(true);
    EXPECT_TRUE(DialogManager::checkUpload(item, true, true));
    EXPECT_FALSE(DialogManager::checkUpload(item, false, false));
    manager->GetWorkingGuitarItem()->setEdited(false);
    EXPECT_FALSE(DialogManager::checkUpload(item, false, true));
    // The item is reference counted: the test gives up its own reference and does not delete it.
    item->Release();
}
} // namespace
} // namespace dialogtest
