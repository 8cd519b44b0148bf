/*
 * Checks editing of labels in place, with real windows and keyboard focus: how Tab, Return and
 * Escape end an edit, what the menu bar shows meanwhile, and how a slow second click in a list
 * starts one. The fixture shows a form with two labels and a button, opens editors on it and sends
 * them keys directly. Focus changes and closing editors need the message loop, so the tests pump
 * messages after a step before they look at its result. An open editor keeps a counted
 * ScopedGenericEditMenu alive, and the count tells whether the plain Edit menu is still wanted.
 */
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUListItemLabel.h"
#include "tests/app/shell/window/WindowFixture.h"

using namespace shelltest;

namespace
{
// Two inline-edit labels and a button below them in a window of their own.
struct Form : juce::Component
{
    Form()
    {
        for (auto* label : { &first, &second })
        {
            // A single click edits, a double-click adds nothing, and losing the focus keeps the
            // text. A label editable by single click also opens its editor when Tab brings it the
            // focus.
            label->setEditable(true, false, false);
            addAndMakeVisible(*label);
        }
        // Makes the button a stop for Tab after the second label.
        button.setWantsKeyboardFocus(true);
        addAndMakeVisible(button);
        first.setBounds(10, 10, 200, 24);
        second.setBounds(10, 44, 200, 24);
        button.setBounds(10, 78, 200, 24);
        setSize(220, 110);
    }

    LabelWithInlineEditor first { "first", "one" };
    LabelWithInlineEditor second { "second", "two" };
    juce::TextButton button { "after" };
};

class InlineEditTest : public WindowFixture
{
protected:
    InlineEditTest()
    {
        // Taken in the body, when the base fixture is already built; the pointer is borrowed and
        // not deleted here.
        commands = CommandManager::sm_pInstance;
        form.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        form.setTopLeftPosition(100, 100);
        form.setVisible(true);
        form.toFront(true);
        // Gives the window time to appear and take the focus, without which no editor could hold
        // it.
        pump(300);
    }
    // Runs before the base fixture is torn down, so the window is off the desktop by then.
    ~InlineEditTest() override { form.removeFromDesktop(); }

    // Null when no editor opened or it is of another type, so callers assert on the result first.
    NativeTextEditor* openEditor(LabelWithInlineEditor& label)
    {
        label.showEditor();
        pump(100);
        return dynamic_cast<NativeTextEditor*>(label.getCurrentEditor());
    }

    // Whether the third menu is the plain Edit menu and every other item of
    // the first two menus is disabled.
    bool genericMenuInPlace()
    {
        const auto edit = commands->getMenuForIndex(2, {});
        juce::PopupMenu::MenuItemIterator items(edit);
        // The plain menu is recognised by its first item, Undo.
        const bool plain = items.next() && items.getItem().itemID == CommandManager::kEditUndo;
        for (int index : { 0, 1 })
        {
            const auto menu = commands->getMenuForIndex(index, {});
            // The iterator also goes into submenus, and a single enabled item anywhere is enough
            // to fail.
            for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
                if (it.getItem().isEnabled)
                    return false;
        }
        return plain;
    }

    // Calls the editor itself instead of going through the window, so the key reaches this editor
    // wherever the focus is. The character is 0: these are control keys, not typing.
    static void press(juce::TextEditor& editor, int keyCode, juce::ModifierKeys modifiers = {})
    {
        editor.keyPressed(juce::KeyPress(keyCode, modifiers, 0));
    }

    CommandManager* commands = nullptr;
    Form form;
};
} // namespace

TEST_F(InlineEditTest, TwoFieldsOneAfterTheOtherLeaveOnePlainEditMenuAndDoneBothTheOwnComesBack)
{
    auto* editor = openEditor(form.first);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasKeyboardFocus(false));
    EXPECT_EQ(ScopedGenericEditMenu::getNumInstances(), 1);
    EXPECT_TRUE(genericMenuInPlace());

    // Tab takes the focus into the second field while the first still edits.
    press(*editor, juce::KeyPress::tabKey);
    pump(100);
    auto* second = form.second.getCurrentEditor();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(form.first.isBeingEdited());
    // The second field's instance has replaced the first's. A count of 2 would mean the first edit
    // never let go, and 0 that the menu bar's own menus were back too early.
    EXPECT_EQ(ScopedGenericEditMenu::getNumInstances(), 1);
    EXPECT_TRUE(genericMenuInPlace());
    EXPECT_FALSE(commands->isCommandActive(CommandManager::getCommandID("Quit"))) << "the commands wait";

    press(*second, juce::KeyPress::returnKey);
    pump(100);
    // With the last instance gone the bar's own menus return, and Quit can be used again.
    EXPECT_EQ(ScopedGenericEditMenu::getNumInstances(), 0);
    EXPECT_FALSE(commands->isGenericEditMenuShown());
    EXPECT_FALSE(genericMenuInPlace());
    EXPECT_TRUE(commands->isCommandActive(CommandManager::getCommandID("Quit")));
}

TEST_F(InlineEditTest, ReplacingTheMenuBarWhileAFieldEditsPausesThePlainMenu)
{
    ASSERT_NE(openEditor(form.first), nullptr);
    // Pausing takes the plain menu away while the field goes on editing; resuming puts it back for
    // the same edit.
    ScopedGenericEditMenu::pause();
    EXPECT_FALSE(commands->isGenericEditMenuShown());
    ScopedGenericEditMenu::resume();
    EXPECT_TRUE(commands->isGenericEditMenuShown());
    // True discards the text. The edit ends here, before the fixture goes.
    form.first.hideEditor(true);
}

TEST_F(InlineEditTest, AMenuBarOfTwoMenusKeepsItsMenusAndInstancesStillCount)
{
    auto* tree = commands->getMenuTree();
    // Removes menus from the end, deleting each element, until two are left. The plain menu takes
    // the place of the third, so now there is no place for it.
    while (commands->getNumTopLevelMenus() > 2)
        tree->removeChildElement(tree->getChildElement(tree->getNumChildElements() - 1), true);
    {
        ScopedGenericEditMenu one;
        ScopedGenericEditMenu two;
        // Instances count even when no menu could be swapped, so that the end of the block brings
        // the number back to 0.
        EXPECT_EQ(ScopedGenericEditMenu::getNumInstances(), 2);
        EXPECT_FALSE(commands->isGenericEditMenuShown());
    }
    EXPECT_EQ(ScopedGenericEditMenu::getNumInstances(), 0);
}

TEST_F(InlineEditTest, TabKeepsTheTypedTextAndOpensTheNextLabelThenLeavesForTheControlAfterIt)
{
    auto* editor = openEditor(form.first);
    ASSERT_NE(editor, nullptr);
    // The editor opens with its text selected, so the typed text replaces "one" and is not added
    // to it.
    editor->insertTextAtCaret("typed");
    press(*editor, juce::KeyPress::tabKey);
    pump(100);
    EXPECT_EQ(form.first.getText(), "typed");
    ASSERT_TRUE(form.second.isBeingEdited()) << "Tab onto an editable label opens its editor";

    auto* next = dynamic_cast<NativeTextEditor*>(form.second.getCurrentEditor());
    ASSERT_NE(next, nullptr);
    press(*next, juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    pump(100);
    EXPECT_TRUE(form.first.isBeingEdited()) << "Back-Tab goes the other way";

    auto* back = dynamic_cast<NativeTextEditor*>(form.first.getCurrentEditor());
    ASSERT_NE(back, nullptr);
    press(*back, juce::KeyPress::tabKey);
    pump(100);
    // The label's earlier editor went away when Back-Tab left it, so the pointer must be fetched
    // again before use.
    next = dynamic_cast<NativeTextEditor*>(form.second.getCurrentEditor());
    ASSERT_NE(next, nullptr);
    press(*next, juce::KeyPress::tabKey);
    pump(100);
    // The button has no editor to open and simply keeps the focus.
    EXPECT_TRUE(form.button.hasKeyboardFocus(false));
    // Opened twice and left by Tab without typing, the second label still has its first text.
    EXPECT_EQ(form.second.getText(), "two");
}

TEST_F(InlineEditTest, EscapeKeepsNothingNewReturnKeepsTheText)
{
    auto* editor = openEditor(form.first);
    ASSERT_NE(editor, nullptr);
    editor->insertTextAtCaret("discarded");
    press(*editor, juce::KeyPress::escapeKey);
    pump(100);
    EXPECT_FALSE(form.first.isBeingEdited());
    EXPECT_EQ(form.first.getText(), "one");

    // Escape closed the first editor, so the second half needs a new one; the old pointer must not
    // be used.
    editor = openEditor(form.first);
    ASSERT_NE(editor, nullptr);
    editor->insertTextAtCaret("kept");
    press(*editor, juce::KeyPress::returnKey);
    pump(100);
    EXPECT_FALSE(form.first.isBeingEdited());
    EXPECT_EQ(form.first.getText(), "kept");
    EXPECT_EQ(ScopedGenericEditMenu::getNumInstances(), 0);
}

TEST_F(InlineEditTest, TheEditorTakesTheLabelsRestrictionsAndColours)
{
    // Restrictions and colours are set before the editor opens, because it takes them over from
    // the label then.
    form.first.setInputRestrictions(3, "abc");
    form.first.setColour(juce::TextEditor::backgroundColourId, juce::Colours::red);
    auto* editor = openEditor(form.first);
    ASSERT_NE(editor, nullptr);
    // Emptied first, so that the limit of three characters leaves room for the new text.
    editor->setText({});
    editor->insertTextAtCaret("abxcab");
    // The filter comes before the limit: "abxcab" loses the x and becomes "abcab", then is cut to
    // "abc". Cutting first would leave only "ab".
    EXPECT_EQ(editor->getText(), "abc");
    EXPECT_EQ(editor->findColour(juce::TextEditor::backgroundColourId), juce::Colours::red);
    form.first.hideEditor(true);
}

namespace
{
// A list of three names, each row a list-cell label.
struct NameList : juce::ListBoxModel
{
    int getNumRows() override { return 3; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
    // The list box owns what is returned and passes it back later as existing. A component that is
    // not reused must be deleted here.
    juce::Component* refreshComponentForRow(int row, bool, juce::Component* existing) override
    {
        auto* label = dynamic_cast<CTUListItemLabel*>(existing);
        if (label == nullptr)
        {
            // On a row's first call existing is null, and deleting null does nothing.
            delete existing;
            label = new CTUListItemLabel("name " + juce::String(row));
            // Here only a double-click edits by the label's own rule; the slow second click is
            // switched on separately in the next line.
            label->setEditable(false, true, false);
            label->EnableClickEdit(true);
        }
        // Set on each call, since a reused label may be handed to another row.
        label->SetRowAndColumnId(row, 1);
        return label;
    }
};

// Builds a mouse event by hand. Press position and time equal the current ones and the drag flag
// is false, so a press and release made with it count as a click in place.
juce::MouseEvent mouseEvent(juce::Component& target, juce::ModifierKeys mods, int clicks)
{
    const juce::Point<float> where(4.0f, 8.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), where, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                            where, now, clicks, false);
}
} // namespace

TEST_F(InlineEditTest, ASlowSecondClickOnTheSelectedRowsNameOpensItsEditor)
{
    // Declared before the list, so it is destroyed after it; the list keeps a pointer to it.
    NameList model;
    juce::ListBox list("names", &model);
    // High enough for all three rows, as a row out of sight has no component to fetch.
    list.setBounds(0, 0, 200, 100);
    form.addAndMakeVisible(list);
    list.updateContent();
    auto* label = dynamic_cast<CTUListItemLabel*>(list.getComponentForRowNumber(1));
    ASSERT_NE(label, nullptr);
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);

    // The first click only selects the row.
    label->mouseDown(mouseEvent(*label, left, 1));
    label->mouseUp(mouseEvent(*label, {}, 1));
    EXPECT_EQ(list.getSelectedRow(), 1);
    EXPECT_FALSE(label->isWaitingToEdit());

    // The second click on the selected row waits 500 ms, then edits.
    label->mouseDown(mouseEvent(*label, left, 1));
    // The press only marks the edit as pending; the wait begins when the button is released.
    EXPECT_TRUE(label->isEditPending());
    label->mouseUp(mouseEvent(*label, {}, 1));
    EXPECT_TRUE(label->isWaitingToEdit());
    EXPECT_FALSE(label->isBeingEdited());
    // Longer than the 500 ms wait, with 200 ms to spare.
    pump(700);
    EXPECT_TRUE(label->isEditing());
    EXPECT_TRUE(label->isBeingEdited());
    // Closes the editor again, so the next part starts from a selected row that is not being
    // edited.
    label->hideEditor(true);

    // A move out of the label drops the wait.
    label->mouseDown(mouseEvent(*label, left, 1));
    label->mouseUp(mouseEvent(*label, {}, 1));
    label->mouseExit(mouseEvent(*label, {}, 0));
    // The same time as before, so a timer that had survived the exit would have opened the editor
    // by now.
    pump(700);
    EXPECT_FALSE(label->isBeingEdited());

    // A double-click does not wait for the timer.
    label->mouseDoubleClick(mouseEvent(*label, left, 2));
    // Checked without pumping: the editor must open inside the double-click call itself.
    EXPECT_TRUE(label->isBeingEdited());
    EXPECT_FALSE(label->isWaitingToEdit());
    label->hideEditor(true);
}
