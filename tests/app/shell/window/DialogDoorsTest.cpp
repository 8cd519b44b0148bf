// The doors the effect editor's toolbars and selectors use, over the real
// alert catalogue and item information dialog.
#include "app/shell/DialogDoors.h"
#include "app/shell/Doors.h"
#include "effects/items/TUProgramItems.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"
#include "tests/app/shell/window/WindowFixture.h"

using namespace shelltest;

namespace
{
class DialogDoorsTest : public WindowFixture
{
protected:
    DialogDoorsTest()
    {
        Tumbra::RegisterProgramItems();
        effects = CTUEffectManager::CreateInstance();
        initialized = effects->initialize();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        Tumbra::DialogManager::setAnswerer([this](Tumbra::AlertBox& box) {
            shown.add(box.getName());
            return answer;
        });
    }

    ~DialogDoorsTest() override
    {
        Tumbra::DialogManager::setAnswerer({});
        CTULibraryManager::DestroyInstance();
        CTUEffectManager::DestroyInstance();
        FontManager::release();
    }

    CTUItemData* addProgram()
    {
        juce::XmlElement element("Item");
        const auto id = juce::Uuid();
        element.setAttribute("ID", Tumbra::IdentifierToText(id));
        element.setAttribute("OriginalID", Tumbra::IdentifierToText(id));
        element.setAttribute("Type", "Effect");
        element.setAttribute("Name", "Crunch");
        element.setAttribute("TumbraVersion", "3.05.0");
        return dynamic_cast<CTUItemData*>(library->AddItem(element, nullptr, false, true));
    }

    static CTUTextButton* findButton(juce::Component& root, const juce::String& text)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* button = dynamic_cast<CTUTextButton*>(child); button != nullptr && button->getButtonText() == text)
                return button;
            if (auto* found = findButton(*child, text))
                return found;
        }
        return nullptr;
    }

    CTUEffectManager* effects = nullptr;
    CTULibraryManager* library = nullptr;
    bool initialized = false;
    juce::StringArray shown;
    int answer = 1;
};
} // namespace

TEST_F(DialogDoorsTest, TheDoorsAreInstalledUntilTheyGoAndAskTheCatalogue)
{
    ASSERT_TRUE(initialized);
    {
        Tumbra::DialogDoors doors;
        EXPECT_TRUE(Tumbra::Door::closedDoors().contains("import.alerts"));
        doors.install();
        // Every door it fills is one the test hook reports on.
        for (const char* name : { "toolbar.dialogs", "programSelector.alerts", "import.alerts", "engine.alerts" })
            EXPECT_FALSE(Tumbra::Door::closedDoors().contains(name)) << name;
        ASSERT_EQ(Tumbra::ToolbarNeighbours::dialogs, &doors);
        ASSERT_EQ(Tumbra::ProgramSelectorAlerts::instance, &doors);

        EXPECT_TRUE(Tumbra::ToolbarNeighbours::dialogs->alertAutoChangeReplacement());
        answer = 0;
        EXPECT_FALSE(Tumbra::ToolbarNeighbours::dialogs->alertAutoChangeReplacement());
        Tumbra::ProgramSelectorAlerts::instance->alertItemNotCompatible();
        ASSERT_EQ(CTUEngineAlerts::instance, &doors);
        CTUEngineAlerts::instance->alertMarkersAreFull();
        ASSERT_EQ(shown.size(), 4);
        EXPECT_EQ(shown[2], CGRVResource::sm_pInstance->GetLocalizedString("AlertDialogWindow_IncompatibleProgram_Title"));
        EXPECT_EQ(shown[3], CGRVResource::sm_pInstance->GetLocalizedString("AlertDialogWindow_MarkersAreFull_Title"));
        // Nobody is logged in, and the question is not asked.
        EXPECT_FALSE(Tumbra::ToolbarNeighbours::dialogs->checkLogin(false));
        EXPECT_EQ(shown.size(), 4);
        EXPECT_TRUE(Tumbra::ToolbarNeighbours::dialogs->onlineUserName().isEmpty());
    }
    EXPECT_EQ(Tumbra::ToolbarNeighbours::dialogs, nullptr);
    EXPECT_EQ(Tumbra::ProgramSelectorAlerts::instance, nullptr);
    EXPECT_EQ(CTUEngineAlerts::instance, nullptr);
    EXPECT_TRUE(Tumbra::Door::closedDoors().contains("engine.alerts"));
}

TEST_F(DialogDoorsTest, TheDialogOpensOnASheetOnceAndGoesWhenItExits)
{
    ASSERT_TRUE(initialized);
    auto* program = addProgram();
    ASSERT_NE(program, nullptr);
    Tumbra::DialogDoors doors;
    Tumbra::EffectToolbarView toolbar;

    doors.openItemInfo(program, 1, 1, toolbar);
    auto* sheet = doors.getOpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getParentComponent(), windows.getMainPane());
    ASSERT_NE(dynamic_cast<ItemInfo*>(sheet->getContent()), nullptr);

    // A second request while the dialog is up opens nothing more.
    doors.openItemInfo(program, 1, 1, toolbar);
    EXPECT_EQ(doors.getOpenSheet(), sheet);
    EXPECT_EQ(windows.getMainPane()->getNumChildComponents(), 1);

    // Cancel closes it from its own click; the sheet goes after the click.
    auto* cancel = &dynamic_cast<ItemInfo*>(sheet->getContent())->getCancelButton();
    cancel->triggerClick();
    pump(100);
    EXPECT_EQ(doors.getOpenSheet(), nullptr);
    EXPECT_EQ(windows.getMainPane()->getNumChildComponents(), 0);

    // Without a main pane nothing opens, and nothing is left behind.
    windows.withPane = false;
    doors.openItemInfo(program, 1, 1, toolbar);
    EXPECT_EQ(doors.getOpenSheet(), nullptr);
    windows.withPane = true;
    doors.openItemInfo(program, 1, 1, toolbar);
    EXPECT_NE(doors.getOpenSheet(), nullptr);
}
