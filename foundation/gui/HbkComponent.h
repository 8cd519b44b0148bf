#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What a control of the shared library tells its one listener. Every
// operation takes the control first; the mouse operations are offered each
// mouse event before the control handles it and return true when the
// listener has dealt with it (the control then does nothing more).
class CHbkComponentListener
{
public:
    virtual ~CHbkComponentListener() = default;

    virtual void OnHbkComponentValueChanged(juce::Component*) {}
    virtual void OnHbkComponentValueChangedRelatively(juce::Component*) {}
    virtual void OnHbkComponentButtonAction(juce::Component*) {}
    virtual void OnHbkComponentButtonClicked(juce::Component*) {}
    virtual void OnHbkComponentButtonStateChanged(juce::Component*) {}
    virtual void OnHbkComponentBeginEdit(juce::Component*) {}
    virtual void OnHbkComponentEndEdit(juce::Component*) {}
    virtual void OnHbkComponentEditorTextChanged(juce::Component*) {}
    virtual void OnHbkComponentEditorReturnKeyPressed(juce::Component*) {}
    virtual void OnHbkComponentEditorEscapeKeyPressed(juce::Component*) {}
    virtual void OnHbkComponentEditorFocusLost(juce::Component*) {}
    virtual void OnHbkComponentEditorTextWasEdited(juce::Component*) {}
    virtual void OnHbkComponentFocusGained(juce::Component*) {}
    virtual void OnHbkComponentFocusLost(juce::Component*) {}
    virtual void OnHbkComponentListBoxSelectedRowsChanged(juce::Component*) {}
    virtual void OnHbkComponentListBoxSelectedRowsDragged(juce::Component*) {}

    virtual bool OnHbkComponentMouseMove(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseEnter(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseExit(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseDown(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseDrag(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseUp(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseDoubleClick(juce::Component*, const juce::MouseEvent&) { return false; }
    virtual bool OnHbkComponentMouseWheelMove(juce::Component*, const juce::MouseEvent&,
                                              const juce::MouseWheelDetails&)
    {
        return false;
    }
};

// The control base: one listener, not owned.
class CHbkComponent
{
public:
    virtual ~CHbkComponent() = default;

    void SetListener(CHbkComponentListener* listener) noexcept { m_pListener = listener; }
    CHbkComponentListener* GetListener() const noexcept { return m_pListener; }

protected:
    CHbkComponentListener* m_pListener = nullptr;
};
