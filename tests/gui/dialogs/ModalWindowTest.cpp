/*
 * Tests two dialog widgets on a real desktop: a modal window and a text editor whose highlight
 * colour depends on focus. Building the modal window runs its whole modal loop, so the first test
 * starts a script beforehand that acts as the user while the constructor is still waiting. The
 * script's steps write into locals, which are checked once the constructor returns. The second
 * test has no modal loop and moves the focus between two editors by hand.
 */
#include "app/shell/services/GuiManager.h"
#include "gui/dialogs/TUModalNativeWindow.h"
#include "gui/dialogs/TUTextEditor.h"
#include "gui/toolkit/TUKeyEventHandler.h"
#include "tests/gui/dialogs/DialogScript.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

namespace
{
using namespace dialogtest;

class ModalWindowTest : public toolkittest::ToolkitTest
{
};

TEST_F(ModalWindowTest, EscapeCommandWAndTheCloseButtonEndIt_OtherKeysLeaveItUp)
{
    // Starts from wanted, so the hidden pane seen while the window is up is a change and not the
    // initial state.
    GuiManager::CreateInstance()->setPedalPaneWanted(true);
    CTUKeyEventHandler::CreateInstance();
    const juce::String ends[] = { "escape", "command-w", "command-W", "close button" };
    for (const auto& end : ends)
    {
        // The script's steps fill these by reference while the window's constructor runs below.
        bool wasModal = false, paneHiddenMeanwhile = false;
        juce::Rectangle<int> bounds;
        Script script;
        script
            .when([] { return onScreen(modalWindow()); },
                  [&] {
                      auto* window = modalWindow();
                      wasModal = true;
                      bounds = window->getLocalBounds();
                      paneHiddenMeanwhile = !GuiManager::sm_pInstance->isPedalPaneWanted();
                      // The plain key is pressed in this step and judged in the next one, which
                      // gives a wrong close the time to happen.
                      press(*window, juce::KeyPress('a', 0, 'a'));
                  })
            .then([&] {
                auto* window = modalWindow();
                // A failed assert leaves only this lambda, so no ending is then sent to a window
                // that is gone.
                ASSERT_TRUE(onScreen(window)) << "a plain key leaves the window up";
                if (end == "escape")
                    press(*window, juce::KeyPress(juce::KeyPress::escapeKey));
                else if (end == "close button")
                    window->closeButtonPressed();
                else
                    press(*window, juce::KeyPress(end == "command-w" ? 'w' : 'W',
                                                  juce::ModifierKeys::commandModifier, 0));
            });
        // Has to come before the window is built: nothing after the constructor runs until the
        // modal loop has ended.
        script.start();

        auto* content = new juce::Component();
        content->setSize(130, 70);
        CTUModalNativeWindow window(content, "Title", {});
        EXPECT_FALSE(script.stalled()) << end;
        EXPECT_TRUE(script.finished()) << end;
        EXPECT_TRUE(wasModal);
        EXPECT_EQ(bounds, juce::Rectangle<int>(0, 0, 130, 70)) << "the content's size, with a native title bar";
        EXPECT_TRUE(window.isUsingNativeTitleBar());
        EXPECT_EQ(window.getName(), "Title");
        EXPECT_TRUE(paneHiddenMeanwhile) << "the pedal pane hides while the window is up";
        // The modal loop is over but the window object still lives; the flag returns when the
        // object goes at the end of the pass.
        EXPECT_FALSE(GuiManager::sm_pInstance->isPedalPaneWanted());
    }
    EXPECT_TRUE(GuiManager::sm_pInstance->isPedalPaneWanted()) << "and shows again when the window goes";
    CTUKeyEventHandler::DestroyInstance();
    GuiManager::DestroyInstance();
}

TEST_F(ModalWindowTest, TheHighlightShowsOnlyWithFocusInTheColourSetLast)
{
    juce::Component holder;
    holder.setSize(200, 60);
    CTUTextEditor first("first", 0), second("second", 0);
    for (auto* editor : { &first, &second })
    {
        editor->setSize(90, 24);
        holder.addAndMakeVisible(*editor);
    }
    second.setTopLeftPosition(100, 0);
    toolkittest::OnDesktop desktop(holder);
    // Looks the colour up anew at each call, so one lambda shows the state before and after a
    // focus change.
    const auto highlight = [&] { return first.findColour(juce::TextEditor::highlightColourId); };

    first.setColour(juce::TextEditor::highlightColourId, juce::Colours::red);
    first.grabKeyboardFocus();
    ASSERT_TRUE(tumbra::test::pumpUntil([&] { return first.hasKeyboardFocus(false); }));
    EXPECT_EQ(highlight(), juce::Colours::red);

    second.grabKeyboardFocus();
    // Needs no pumping, unlike the first grab: the focus only moves between two children of one
    // holder.
    EXPECT_EQ(highlight().getARGB(), 0u) << "no highlight without focus";
    // Both colours are set while the editor has no focus. Blue replaces the remembered red; the
    // transparent black after it must not replace blue, or the editor would have no highlight when
    // focused again.
    first.setColour(juce::TextEditor::highlightColourId, juce::Colours::blue);
    first.setColour(juce::TextEditor::highlightColourId, juce::Colour());
    EXPECT_EQ(first.getRememberedHighlight(), juce::Colours::blue) << "transparent black is not remembered";

    first.grabKeyboardFocus();
    EXPECT_EQ(highlight(), juce::Colours::blue);
}
} // namespace
