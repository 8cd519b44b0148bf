#pragma once

#include "foundation/gui/HbkComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A framework label whose one control listener sees its mouse and editor
// events first.
class CHbkCtrlLabel : public juce::Label, public CHbkComponent
{
public:
    CHbkCtrlLabel(const juce::String& name, const juce::String& text);

    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;

protected:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textWasEdited() override;
};

// Keyboard focus travels past an editing label into its editor and out of
// the editor on to the control after the label.
class LabelKeyboardFocusTraverser : public juce::ComponentTraverser
{
public:
    explicit LabelKeyboardFocusTraverser(std::unique_ptr<juce::ComponentTraverser> wrapped);

    juce::Component* getDefaultComponent(juce::Component* parent) override;
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents(juce::Component* parent) override;

private:
    juce::Component* replaceEditingLabel(juce::Component* answer) const;
    juce::Component* step(juce::Component* current, bool forwards);

    std::unique_ptr<juce::ComponentTraverser> m_pWrapped;
};

// An inline-edit label: editor input restrictions, the editor opened when
// the Tab key brings the focus, and focus traversal into the editor.
class LabelWithInlineEditorBase : public CHbkCtrlLabel
{
public:
    // 0 the framework's drawn editor; any other kind the application's own
    // text field (every label of the application keeps 2).
    static constexpr int kFrameworkEditor = 0;
    static constexpr int kNativeEditor = 2;

    LabelWithInlineEditorBase(const juce::String& name, const juce::String& text);

    // A maximum length of 0 means no limit, no allowed characters any.
    void setInputRestrictions(int maxLength, const juce::String& allowedCharacters);
    int getMaxInputLength() const noexcept { return m_iMaxInputLength; }
    const juce::String& getAllowedCharacters() const noexcept { return m_sAllowedCharacters; }
    void setEditorKind(int kind) noexcept { m_iEditorKind = kind; }
    int getEditorKind() const noexcept { return m_iEditorKind; }
    juce::TextEditor* getCurrentEditor() const { return m_pCurrentEditor.getComponent(); }

    // The text including the open editor's contents.
    virtual juce::String getEditorText() const;

    void focusGained(FocusChangeType cause) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

protected:
    void textEditorTextChanged(juce::TextEditor&) override;
    juce::TextEditor* createEditorComponent() override;
    // Font, the eight editor colours and the input restrictions of the label.
    void applyEditorSettings(juce::TextEditor& field);
    void rememberEditor(juce::TextEditor* field) { m_pCurrentEditor = field; }

private:
    juce::Component::SafePointer<juce::TextEditor> m_pCurrentEditor;
    int m_iMaxInputLength = 0;
    juce::String m_sAllowedCharacters;
    int m_iEditorKind = kNativeEditor;
};

// While at least one application text field edits, the command manager's
// menu bar shows a plain Edit menu (Undo ... Select All acting on the focused
// editor) in place of the application's own and disables the other menus.
// Instances count; the window pauses the mode around every replacement of
// its menu bar. Message thread only.
class ScopedGenericEditMenu
{
public:
    ScopedGenericEditMenu();
    ~ScopedGenericEditMenu();

    static void pause();
    static void resume();

    static int getNumInstances() noexcept { return m_numOfInstance; }
    static bool isPaused() noexcept { return m_isPaused; }

private:
    static void createGenericEditMenu();
    static void restoreEditMenu();

    inline static int m_numOfInstance = 0;
    inline static bool m_isPaused = false;

    JUCE_DECLARE_NON_COPYABLE(ScopedGenericEditMenu)
};

class NativeTextEditor;

// The text field's key rules and its generic Edit menu.
class FLTextFieldDelegate
{
public:
    enum class Command
    {
        insertTab,
        insertBacktab,
        insertNewline,
        cancelOperation,
        other
    };

    explicit FLTextFieldDelegate(NativeTextEditor& owner) : m_owner(owner) {}

    // The owned Edit menu, unless one exists.
    void setupEditMenu();
    bool hasEditMenu() const noexcept { return m_pEditMenu != nullptr; }
    bool textShouldBeginEditing() const { return true; }
    // Ends the Edit menu; always agrees.
    bool textShouldEndEditing();
    // True when the command was handled.
    bool doCommandBySelector(Command command);

private:
    NativeTextEditor& m_owner;
    std::unique_ptr<ScopedGenericEditMenu> m_pEditMenu;
};

// The application's own text field: a framework text editor that edits its
// text itself and follows the delegate's rules for Tab, Back-Tab, Return and
// Escape; it brings the generic Edit menu while it has the focus.
class NativeTextEditor : public juce::TextEditor
{
public:
    NativeTextEditor(const juce::String& name, juce::juce_wchar passwordChar);
    ~NativeTextEditor() override;

    FLTextFieldDelegate& getDelegate() noexcept { return m_delegate; }
    // The framework's Return and Escape handling (the listeners hear them).
    void runReturnPressed() { returnPressed(); }
    void runEscapePressed() { escapePressed(); }

    bool keyPressed(const juce::KeyPress&) override;
    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;

    static FLTextFieldDelegate::Command commandForKey(const juce::KeyPress& key);

private:
    FLTextFieldDelegate m_delegate;
};

// An inline-edit label whose editor is the application's own text field.
class LabelWithInlineEditor : public LabelWithInlineEditorBase
{
public:
    using LabelWithInlineEditorBase::LabelWithInlineEditorBase;

protected:
    juce::TextEditor* createEditorComponent() override;
};
