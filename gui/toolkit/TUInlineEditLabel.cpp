/*
 * Lets a label be edited in place, with the mouse, keys, focus and Edit menu following the edit.
 * Opening an edit makes the label create an editor, which takes the label's font, colours and
 * input restrictions and then belongs to the framework label. Editor events come back through the
 * label's callbacks, where the framework acts first and the control listener is told afterwards;
 * mouse events go the other way round. The native field turns keys into commands for its delegate,
 * and its focus creates and releases a counted Edit menu. Tab leaves a field through the label's
 * traverser, which steps from the label instead of the editor.
 */
#include "gui/toolkit/TUInlineEditLabel.h"

#include "app/shell/services/CommandManager.h"

// ---------------------------------------------------------------- CHbkCtrlLabel

CHbkCtrlLabel::CHbkCtrlLabel(const juce::String& name, const juce::String& text)
    : juce::Label(name, text)
{
}

// A true answer from the listener ends the event there, so the framework label does not see it
// and, for example, no editor opens. The listener is asked even while the label is disabled; only
// the framework's share depends on isEnabled().
#define TUMBRA_OFFER_MOUSE(Operation, Callback)                                                                 \
    void CHbkCtrlLabel::Operation(const juce::MouseEvent& e)                                                    \
    {                                                                                                           \
        if (m_pListener != nullptr && m_pListener->Callback(this, e))                                           \
            return;                                                                                             \
        if (isEnabled())                                                                                        \
            juce::Label::Operation(e);                                                                          \
    }

TUMBRA_OFFER_MOUSE(mouseMove, OnHbkComponentMouseMove)
TUMBRA_OFFER_MOUSE(mouseExit, OnHbkComponentMouseExit)
TUMBRA_OFFER_MOUSE(mouseDown, OnHbkComponentMouseDown)
TUMBRA_OFFER_MOUSE(mouseDrag, OnHbkComponentMouseDrag)
TUMBRA_OFFER_MOUSE(mouseUp, OnHbkComponentMouseUp)
TUMBRA_OFFER_MOUSE(mouseDoubleClick, OnHbkComponentMouseDoubleClick)
#undef TUMBRA_OFFER_MOUSE

void CHbkCtrlLabel::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    // The framework first takes the editor's text into the label and closes the editor, so a
    // listener that calls getText() here already reads the new text.
    juce::Label::textEditorReturnKeyPressed(field);
    if (m_pListener != nullptr)
        m_pListener->OnHbkComponentEditorReturnKeyPressed(this);
}

void CHbkCtrlLabel::textEditorEscapeKeyPressed(juce::TextEditor& field)
{
    // After the framework's part the label holds its text from before the edit and the editor is
    // closed.
    juce::Label::textEditorEscapeKeyPressed(field);
    if (m_pListener != nullptr)
        m_pListener->OnHbkComponentEditorEscapeKeyPressed(this);
}

void CHbkCtrlLabel::textWasEdited()
{
    // The framework calls this hook when an edit has really changed the text. On Return it runs
    // inside the framework's handler, so the listener hears of the edit before it hears of the
    // key.
    juce::Label::textWasEdited();
    if (m_pListener != nullptr)
        m_pListener->OnHbkComponentEditorTextWasEdited(this);
}

// ---------------------------------------------------------------- focus traversal

LabelKeyboardFocusTraverser::LabelKeyboardFocusTraverser(std::unique_ptr<juce::ComponentTraverser> wrapped)
    : m_pWrapped(std::move(wrapped))
{
}

// Sends focus on into an open editor: a label being edited is replaced by its first child, which
// is taken to be the editor. Any other answer, null included, passes through unchanged.
juce::Component* LabelKeyboardFocusTraverser::replaceEditingLabel(juce::Component* answer) const
{
    if (auto* label = dynamic_cast<juce::Label*>(answer))
        if (label->isBeingEdited() && label->getNumChildComponents() > 0)
            return label->getChildComponent(0);
    return answer;
}

namespace
{
// An editor stands for the label it edits.
juce::Component* labelOfEditor(juce::Component* current)
{
    if (dynamic_cast<juce::TextEditor*>(current) != nullptr && current->getParentComponent() != nullptr)
        return current->getParentComponent();
    return current;
}
} // namespace

juce::Component* LabelKeyboardFocusTraverser::getDefaultComponent(juce::Component* parent)
{
    return m_pWrapped != nullptr ? replaceEditingLabel(m_pWrapped->getDefaultComponent(parent)) : nullptr;
}

juce::Component* LabelKeyboardFocusTraverser::step(juce::Component* current, bool forwards)
{
    // Without a wrapped traverser or a starting point there is no order to follow, and the focus
    // stays where it is.
    if (m_pWrapped == nullptr || current == nullptr)
        return nullptr;
    auto* from = labelOfEditor(current);
    // Take the order A, label L, its editor E, then B. Forwards from E the search starts at L and
    // gets E, which lies inside L, so the loop asks again and gets B. Starting at L itself skips
    // the loop, so E may be the answer. The guard ends the search after 64 steps if the order
    // never leaves the label.
    auto* answer = forwards ? m_pWrapped->getNextComponent(from) : m_pWrapped->getPreviousComponent(from);
    // The label's own editor comes next in the framework's order: the focus
    // leaves the label past everything inside it.
    for (int guard = 0; answer != nullptr && from != current && from->isParentOf(answer) && guard < 64; ++guard)
        answer = forwards ? m_pWrapped->getNextComponent(answer) : m_pWrapped->getPreviousComponent(answer);
    // The control reached may be another label in mid-edit, whose editor then gets the focus.
    return replaceEditingLabel(answer);
}

juce::Component* LabelKeyboardFocusTraverser::getNextComponent(juce::Component* current)
{
    return step(current, true);
}

juce::Component* LabelKeyboardFocusTraverser::getPreviousComponent(juce::Component* current)
{
    return step(current, false);
}

std::vector<juce::Component*> LabelKeyboardFocusTraverser::getAllComponents(juce::Component* parent)
{
    // The list keeps the wrapped order as it is: labels are not exchanged for their editors here.
    return m_pWrapped != nullptr ? m_pWrapped->getAllComponents(parent) : std::vector<juce::Component*> {};
}

// ---------------------------------------------------------------- LabelWithInlineEditorBase

LabelWithInlineEditorBase::LabelWithInlineEditorBase(const juce::String& name, const juce::String& text)
    : CHbkCtrlLabel(name, text)
{
}

void LabelWithInlineEditorBase::setInputRestrictions(int maxLength, const juce::String& allowedCharacters)
{
    // A negative length becomes 0, which means no limit. The values are only stored: an editor
    // that is already open keeps its old restrictions, and the next one created takes the new
    // ones.
    m_iMaxInputLength = juce::jmax(0, maxLength);
    m_sAllowedCharacters = allowedCharacters;
}

juce::String LabelWithInlineEditorBase::getEditorText() const
{
    return getText(true);
}

void LabelWithInlineEditorBase::textEditorTextChanged(juce::TextEditor& field)
{
    // Stepping the caret out and back makes the editor scroll the caret into
    // view after every typed character.
    if ((hasKeyboardFocus(true) || isCurrentlyBlockedByAnotherModalComponent())
        && field.getCaretPosition() > 0 && field.getHighlightedRegion().isEmpty())
    {
        // The conditions above make the caret at least 1, so there is a place to step back to: at
        // 3 it goes to 2 and returns to 3. A selection is left alone because moving the caret
        // would drop it.
        const int caret = field.getCaretPosition();
        field.setCaretPosition(caret - 1);
        field.setCaretPosition(caret);
    }
    // The framework ends the edit here if the label has neither the focus nor a modal component
    // blocking it. The field may be gone after this call, so the caret work comes before it.
    juce::Label::textEditorTextChanged(field);
    if (m_pListener != nullptr)
        m_pListener->OnHbkComponentEditorTextChanged(this);
}

void LabelWithInlineEditorBase::applyEditorSettings(juce::TextEditor& field)
{
    field.applyFontToAllText(getLookAndFeel().getLabelFont(*this));
    // Relies on the framework's editor colour ids lying in one run from background to shadow. A
    // colour set on the label under an editor id reaches the editor this way; otherwise the look
    // and feel supplies it.
    for (int id = juce::TextEditor::backgroundColourId; id <= juce::TextEditor::shadowColourId; ++id)
        field.setColour(id, findColour(id));
    field.setInputRestrictions(m_iMaxInputLength, m_sAllowedCharacters);
}

juce::TextEditor* LabelWithInlineEditorBase::createEditorComponent()
{
    auto* field = new juce::TextEditor(getName());
    applyEditorSettings(*field);
    // The framework label owns the returned editor and deletes it when the edit ends. The label
    // keeps only a weak pointer, so getCurrentEditor() is null again afterwards.
    rememberEditor(field);
    return field;
}

void LabelWithInlineEditorBase::focusGained(FocusChangeType cause)
{
    // Only the Tab key opens the editor. The framework's own handler does so just for single-click
    // labels; this one includes labels edited by double click.
    if (cause == focusChangedByTabKey && isEnabled() && (isEditableOnSingleClick() || isEditableOnDoubleClick()))
        showEditor();
}

std::unique_ptr<juce::ComponentTraverser> LabelWithInlineEditorBase::createKeyboardFocusTraverser()
{
    // Wrapping the parent's traverser keeps any special order the parent defines. A label without
    // a parent falls back on the framework's default order.
    auto* parent = getParentComponent();
    return std::make_unique<LabelKeyboardFocusTraverser>(
        parent != nullptr ? parent->createKeyboardFocusTraverser() : std::make_unique<juce::KeyboardFocusTraverser>());
}

// ---------------------------------------------------------------- ScopedGenericEditMenu

ScopedGenericEditMenu::ScopedGenericEditMenu()
{
    // The test comes before the count goes up, so only the first instance brings the menu. During
    // a pause an instance is merely counted, and resume() shows the menu for it.
    if (m_numOfInstance == 0 && !m_isPaused)
        createGenericEditMenu();
    ++m_numOfInstance;
}

ScopedGenericEditMenu::~ScopedGenericEditMenu()
{
    // Here the count goes down first: with two instances the first to go leaves 1 and the menu
    // stays, and the second leaves 0 and restores the application's menu.
    --m_numOfInstance;
    if (m_numOfInstance == 0 && !m_isPaused)
        restoreEditMenu();
}

void ScopedGenericEditMenu::pause()
{
    if (!m_isPaused && m_numOfInstance > 0)
        restoreEditMenu();
    // Set even with no instance alive, so that a field focused during the pause does not bring the
    // menu early. Pauses do not nest: one resume() ends any number of them.
    m_isPaused = true;
}

void ScopedGenericEditMenu::resume()
{
    // The menu returns if an instance is alive now, whether it began before or during the pause.
    // If the last one went during the pause, nothing is left to do, since pause() has already
    // restored the menu.
    if (m_isPaused && m_numOfInstance > 0)
    {
        m_isPaused = false;
        createGenericEditMenu();
    }
    m_isPaused = false;
}

void ScopedGenericEditMenu::createGenericEditMenu()
{
    auto* commands = CommandManager::sm_pInstance;
    // The plain menu takes the place of the third menu; a menu bar without
    // one keeps its own menus.
    if (commands == nullptr || commands->getNumTopLevelMenus() < 3)
        return;
    commands->setGenericEditMenuShown(true);
}

void ScopedGenericEditMenu::restoreEditMenu()
{
    if (auto* commands = CommandManager::sm_pInstance)
        commands->setGenericEditMenuShown(false);
}

// ---------------------------------------------------------------- the text field

void FLTextFieldDelegate::setupEditMenu()
{
    // A field holds at most one instance, so repeated focus events do not raise the shared count
    // twice.
    if (m_pEditMenu == nullptr)
        m_pEditMenu = std::make_unique<ScopedGenericEditMenu>();
}

bool FLTextFieldDelegate::textShouldEndEditing()
{
    // The field edits the owner's own text: nothing to copy back.
    m_pEditMenu.reset();
    return true;
}

bool FLTextFieldDelegate::doCommandBySelector(Command command)
{
    // A false result hands the key back to the framework's editor, which then treats it as
    // ordinary input.
    switch (command)
    {
        case Command::insertTab:
        case Command::insertBacktab:
            if (m_owner.isTabKeyUsedAsCharacter())
                return false;
            // Tab moves forwards and Back-Tab backwards. The framework asks the field's parents
            // for the traverser, so inside an inline-edit label the label's own traverser picks
            // the target.
            m_owner.moveKeyboardFocusToSibling(command == Command::insertTab);
            return true;
        case Command::insertNewline:
            // In a field where Return starts a new line, the editor inserts the line break itself.
            if (m_owner.getReturnKeyStartsNewLine())
                return false;
            m_owner.runReturnPressed();
            return true;
        case Command::cancelOperation: m_owner.runEscapePressed(); return true;
        case Command::other: break;
    }
    return false;
}

NativeTextEditor::NativeTextEditor(const juce::String& name, juce::juce_wchar passwordChar)
    : juce::TextEditor(name, passwordChar), m_delegate(*this)
{
}

// A field destroyed while it has the focus releases its menu along with the delegate, which keeps
// the instance count right.
NativeTextEditor::~NativeTextEditor() = default;

FLTextFieldDelegate::Command NativeTextEditor::commandForKey(const juce::KeyPress& key)
{
    using Command = FLTextFieldDelegate::Command;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey)
        return key.getModifiers().isShiftDown() ? Command::insertBacktab : Command::insertTab;
    // Return counts only without modifiers; Shift+Return, for example, becomes other and goes to
    // the framework. Tab and Escape are recognised with any modifiers.
    if (code == juce::KeyPress::returnKey && !key.getModifiers().isAnyModifierKeyDown())
        return Command::insertNewline;
    if (code == juce::KeyPress::escapeKey)
        return Command::cancelOperation;
    return Command::other;
}

bool NativeTextEditor::keyPressed(const juce::KeyPress& key)
{
    const auto command = commandForKey(key);
    if (command != FLTextFieldDelegate::Command::other && m_delegate.doCommandBySelector(command))
        return true;
    return juce::TextEditor::keyPressed(key);
}

void NativeTextEditor::focusGained(FocusChangeType cause)
{
    m_delegate.setupEditMenu();
    juce::TextEditor::focusGained(cause);
}

void NativeTextEditor::focusLost(FocusChangeType cause)
{
    // The menu goes before the framework reports the loss of focus, to which a label may respond
    // by ending the edit.
    m_delegate.textShouldEndEditing();
    juce::TextEditor::focusLost(cause);
}

juce::TextEditor* LabelWithInlineEditor::createEditorComponent()
{
    // Any kind except 0 gets the native field. Both paths apply the same settings and remember the
    // editor, so callers need not know which one is open.
    if (getEditorKind() == kFrameworkEditor)
        return LabelWithInlineEditorBase::createEditorComponent();
    auto* field = new NativeTextEditor({}, 0);
    applyEditorSettings(*field);
    rememberEditor(field);
    return field;
}
