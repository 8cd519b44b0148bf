/*
 * Loads the two drag pictures once and turns a pointer state into the owner's cursor; without an
 * owner it does nothing.
 */
#include "gui/isolation/MouseCursorState.h"

#include "foundation/GRVResource.h"

MouseCursorState::MouseCursorState(juce::Component* owner) : m_pOwner(owner)
{
    // Without a resource instance the pictures stay invalid, and setMouseState can then set just
    // the normal cursor.
    if (auto* resource = CGRVResource::sm_pInstance)
    {
        m_images[DragAvailable] = resource->LoadImage("MouseCursorDragAvailable", "png");
        m_images[Dragging] = resource->LoadImage("MouseCursorDragging", "png");
    }
}

MouseCursorState::~MouseCursorState() = default;

void MouseCursorState::setMouseState(SelectState state)
{
    if (m_pOwner == nullptr)
        return;
    if (state == Normal)
    {
        m_pOwner->setMouseCursor(juce::MouseCursor::NormalCursor);
        return;
    }
    const auto& picture = m_images[(size_t) (state == Dragging ? Dragging : DragAvailable)];
    // The hot spot is the picture's centre, so a 32 by 32 picture gets (16, 16).
    if (picture.isValid())
        m_pOwner->setMouseCursor(juce::MouseCursor(picture, picture.getWidth() / 2, picture.getHeight() / 2));
}
