#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The hover and drag cursors of a draggable QXR widget. The widget tells the
// object which state the pointer is in (enter DragAvailable, down Dragging,
// up DragAvailable, exit Normal) and the object sets the widget's cursor. A
// picture missing from the bundle leaves the cursor as it was.
class MouseCursorState
{
public:
    enum SelectState
    {
        Normal = 0,
        DragAvailable = 1,
        Dragging = 2
    };

    explicit MouseCursorState(juce::Component* owner);
    ~MouseCursorState();

    void setMouseState(SelectState state);

private:
    std::array<juce::Image, 3> m_images;
    juce::Component* m_pOwner;

    JUCE_DECLARE_NON_COPYABLE(MouseCursorState)
};
