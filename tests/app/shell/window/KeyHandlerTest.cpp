/*
 * Checks which key presses close a window and which window goes, by driving a real key handler
 * against the fixture's GUI manager and fake windows. Key presses go in through processKeyEvent,
 * or an origin component through closeWindow. The tests then compare the returned flag, the
 * windows' visibility and the events the recording dispatcher collected.
 */
#include "gui/toolkit/TUKeyEventHandler.h"
#include "tests/app/shell/window/WindowFixture.h"

using namespace shelltest;

namespace
{

class KeyHandlerTest : public WindowFixture
{
protected:
    KeyHandlerTest()
    {
        handler = CTUKeyEventHandler::CreateInstance();
        handler->setDispatcher(&dispatcher);
    }
    // Runs before the members and the fixture base are destroyed, so the handler goes while its
    // dispatcher and the managers still exist.
    ~KeyHandlerTest() override { CTUKeyEventHandler::DestroyInstance(); }

    static juce::KeyPress key(const char* description) { return juce::KeyPress::createFromDescription(description); }

    RecordingDispatcher dispatcher;
    CTUKeyEventHandler* handler = nullptr;
};

// The fake windows with a preferences window that can be shown.
struct WindowsWithPreferences : FakeWindows
{
    bool isPreferencesWindowShown() override { return preferencesShown; }
    void hidePreferencesWindow() override
    {
        preferencesShown = false;
        FakeWindows::hidePreferencesWindow();
    }
    bool preferencesShown = true;
};
} // namespace

TEST_F(KeyHandlerTest, EscapeClosesOnlyTheTopmostTemporaryViewAndTellsTheDispatcherFirst)
{
    // With both views open, each Escape must take away just one: the program list first, then
    // About.
    gui->setAboutShown(true, false);
    gui->setProgramListShown(true, false);
    ASSERT_TRUE(gui->isAboutShown() && gui->isProgramListShown());

    EXPECT_TRUE(handler->processKeyEvent(key("escape"), nullptr));
    EXPECT_FALSE(gui->isProgramListShown());
    EXPECT_TRUE(gui->isAboutShown());

    EXPECT_TRUE(handler->processKeyEvent(key("shift + escape"), nullptr));
    EXPECT_FALSE(gui->isAboutShown());

    // Nothing left: not consumed, but the dispatcher still hears the key.
    EXPECT_FALSE(handler->processKeyEvent(key("escape"), nullptr));
    EXPECT_EQ(dispatcher.events, juce::StringArray({ CTUKeyEventHandler::kCloseWindowEvent,
                                                     CTUKeyEventHandler::kCloseWindowEvent,
                                                     CTUKeyEventHandler::kCloseWindowEvent }));
}

TEST_F(KeyHandlerTest, OnlyEscapeAndCtrlWInEitherCaseAreCloseKeys)
{
    WindowsWithPreferences withPreferences;
    // Declared after withPreferences, so it is destroyed first, while the object it points to
    // still exists.
    ScopedNeighbour<Tumbra::ShellWindows> door(Tumbra::ShellNeighbours::windows, &withPreferences);

    struct Case
    {
        juce::KeyPress key;
        bool consumed;
    };
    // The three consumed rows account for the three dispatcher events expected after the loop.
    const Case cases[] = {
        { juce::KeyPress('w'), false },
        { juce::KeyPress('W', juce::ModifierKeys::shiftModifier, 'W'), false },
        { juce::KeyPress('q', juce::ModifierKeys::commandModifier, 0), false },
        { juce::KeyPress('w', juce::ModifierKeys::commandModifier, 0), true },
        { juce::KeyPress('W', juce::ModifierKeys::commandModifier, 0), true },
        { juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), true },
    };
    for (const auto& c : cases)
    {
        // A consumed key hides the window, so it is shown again for each case; otherwise a later
        // close key would find nothing to close and return false.
        withPreferences.preferencesShown = true;
        EXPECT_EQ(handler->processKeyEvent(c.key, nullptr), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ(withPreferences.preferencesShown, !c.consumed) << c.key.getTextDescription();
    }
    // Only the close keys reach the dispatcher.
    EXPECT_EQ(dispatcher.events.size(), 3);
}

TEST_F(KeyHandlerTest, TheFloatingPedalPaneClosesOnlyWhenItIsTheOrigin)
{
    gui->CheckPedalPaneVisibility(); // makes the pane, hidden
    auto* pane = gui->getPedalSettingsWindow();
    ASSERT_NE(pane, nullptr);
    juce::Component other;
    gui->setPedalPaneWanted(true);
    // An unrelated origin closes nothing and leaves the pane wanted, while the pane itself as
    // origin clears that state.
    EXPECT_FALSE(handler->closeWindow(&other));
    EXPECT_TRUE(gui->isPedalPaneWanted());
    EXPECT_TRUE(handler->closeWindow(pane));
    EXPECT_FALSE(gui->isPedalPaneWanted());
}
