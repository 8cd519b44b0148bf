// The doors the effect editor's toolbars and selectors use, over the real
// alert catalogue and item information dialog.
#include "app/shell/DialogDoors.h"
#include "app/shell/Doors.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"
#include "gui/dialogs/ItemInfoView.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/support/BusyCores.h"
#include "tests/support/GuiWait.h"
#include "tests/support/MapState.h"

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

// SAVE AS on the program toolbar opens the dialog with the caret in the name
// field, the old name selected: typing replaces it, and Return saves the
// program under the typed name. Each open on a loaded machine does so, given by the
// dialog alone.
TEST_F(DialogDoorsTest, SaveAsOpensWithTheCaretInTheNameFieldEveryTime)
{
    ASSERT_TRUE(initialized);
    Tumbra::DialogDoors doors;
    doors.install();
    Tumbra::EffectToolbarView toolbar;
    toolbar.initialize();
    // The main pane in a window of its own, which takes no focus itself, as
    // the main window, with a control below the pane that holds the keyboard
    // focus when SAVE AS is clicked (a knob the user turned last).
    juce::Component window;
    juce::TextEditor control;
    auto* pane = windows.getMainPane();
    window.setSize(pane->getWidth(), pane->getHeight() + 30);
    window.addAndMakeVisible(pane);
    control.setBounds(0, pane->getHeight(), 100, 30);
    window.addAndMakeVisible(control);
    window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(tumbra::test::isOnScreen(window));
    ASSERT_TRUE(tumbra::test::pumpUntilFocused(window));

    const auto dialog = [&doors] {
        return doors.getOpenSheet() != nullptr ? dynamic_cast<ItemInfo*>(doors.getOpenSheet()->getContent()) : nullptr;
    };
    const auto nameField = [&dialog]() -> juce::TextEditor* {
        auto* page = dialog() != nullptr ? dialog()->getContent().getKindPage() : nullptr;
        return page != nullptr ? &page->getField(ItemInfoView::kName) : nullptr;
    };
    const auto caretInName = [&] {
        auto* field = nameField();
        return field != nullptr && tumbra::test::takesTyping(window) && field->hasKeyboardFocus(false);
    };
    const auto open = [&] {
        control.grabKeyboardFocus();
        toolbar.getButton(Tumbra::ToolbarView::kSaveAs)->triggerClick();
        return tumbra::test::pumpUntil(caretInName, 10000);
    };
    const auto close = [&] {
        if (dialog() != nullptr)
            dialog()->getCancelButton().triggerClick();
        return tumbra::test::pumpUntil([&doors] { return doors.getOpenSheet() == nullptr; });
    };

    ASSERT_TRUE(open()) << "the caret is in the name field";
    EXPECT_EQ(nameField()->getHighlightedText(), nameField()->getText()) << "the old name is selected";
    for (auto c : juce::String("Clean Lead"))
        window.getPeer()->handleKeyPress(juce::KeyPress((int) c, 0, c));
    EXPECT_EQ(nameField()->getText(), "Clean Lead");
    // Return in the field is the Save button's.
    window.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(tumbra::test::pumpUntil([&doors] { return doors.getOpenSheet() == nullptr; }));
    auto* saved = effects->GetWorkingGuitarItem();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetName(true), "Clean Lead");

    constexpr int kOpens = 300;
    juce::StringArray without;
    {
        tumbra::test::BusyCores load;
        // An open without the caret waits out its limit: a few tell enough.
        for (int i = 0; i < kOpens && without.size() < 5; ++i)
        {
            if (!open())
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                without.add("open " + juce::String(i) + ": focus on "
                            + (focused != nullptr ? focused->getName().quoted() : juce::String("nothing")));
            }
            ASSERT_TRUE(close());
        }
    }
    EXPECT_TRUE(without.isEmpty()) << without.joinIntoString("\n");
    window.removeChildComponent(pane);
}
