/*
 * Draws a marker button from its lane's icon strip, starts drags from it and passes the drag
 * events it receives to one listener. mouseDrag() sets the drag flags and mouseExit() clears them,
 * so a press and release alone leave both as they were. Two cursor pictures, shared between
 * markers, show whether the pointer rests on a marker or is dragging it.
 */
#include "gui/player/Marker.h"

#include "foundation/GRVResource.h"

namespace Tumbra
{
namespace
{
juce::Image loadImage(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}
} // namespace

// A cursor made of a missing image is refused by the display server.
Marker::Cursors::Cursors()
{
    const char* const names[] = { "MouseCursorDragAvailable", "MouseCursorDragging" };
    // A picture that fails to load leaves its slot empty; showCursor() then keeps whatever cursor
    // is already set.
    for (int i = 0; i < 2; ++i)
        if (const auto image = loadImage(names[i]); image.isValid())
            cursor[i].emplace(image, kCursorHotSpotX, 0);
}

Marker::Marker() : CTUTextButton({}, {})
{
    setWantsKeyboardFocus(true);
    showCursor(0);
}

void Marker::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const juce::Image& strip = getImageStrip();
    const int states = getNumState();
    // The fallback also guards the division by the number of states further down.
    if (!strip.isValid() || states <= 0)
    {
        juce::TextButton::paintButton(g, isMouseOverButton, isButtonDown);
        return;
    }
    // The framework reports a disabled button as never under the mouse.
    const bool over = isMouseOverButton || (!isEnabled() && isMouseOver());
    // The strip has three columns (normal, mouse over, pressed) and one row per state. A 72 by 48
    // strip with two states has 24 by 24 cells, so row 1 under the mouse is read from (24, 24).
    const int column = isButtonDown ? 2 : (over ? 1 : 0);
    const int row = juce::jlimit(0, states - 1, getShownRow());
    const int cellWidth = strip.getWidth() / 3;
    const int cellHeight = strip.getHeight() / states;
    g.setOpacity(isEnabled() ? 1.0f : getDisabledOpacity());
    g.drawImage(strip, 0, 0, getWidth(), getHeight(), column * cellWidth, row * cellHeight, cellWidth, cellHeight);
}

void Marker::showCursor(int image)
{
    if (const auto& shown = m_cursors->cursor[image])
        setMouseCursor(*shown);
}

void Marker::mouseDown(const juce::MouseEvent& e)
{
    CTUTextButton::mouseDown(e);
    showCursor(1);
}

void Marker::mouseDrag(const juce::MouseEvent& e)
{
    CTUTextButton::mouseDrag(e);
    // Drag events keep coming while the mouse moves, so the flag lets only the first one start a
    // drag.
    if (m_bDragStarted || e.mods.isRightButtonDown())
        return;
    m_bDragStarted = true;
    showCursor(1);
    // Alt counts only at this moment; pressing or releasing it later in the drag changes nothing.
    if (e.mods.isAltDown())
        m_bCopying = true;
    // The null image makes the framework use a snapshot of the button as the drag picture.
    startDragging(getName(), this, juce::ScaledImage(), true, nullptr, &e.source);
}

void Marker::mouseUp(const juce::MouseEvent& e)
{
    CTUTextButton::mouseUp(e);
    showCursor(0);
}

// The drag's image window passes under the pointer (while the button is
// held and as the drag ends), so the button hears exits the user never
// made: only a pointer outside the button has left it.
void Marker::mouseExit(const juce::MouseEvent& e)
{
    CTUTextButton::mouseExit(e);
    showCursor(0);
    if (e.mods.isAnyMouseButtonDown() || getScreenBounds().contains(e.getScreenPosition()))
        return;
    m_bDragStarted = false;
    m_bCopying = false;
}

bool Marker::isInterestedInDragSource(const SourceDetails& details)
{
    // Without a listener the answer is no, and the framework then offers this button no drop.
    return m_pListener != nullptr
           && m_pListener->OnTUMarkerComponentIsInterestedInDragSource(details.description.toString(), this,
                                                                        details.sourceComponent.get());
}

void Marker::itemDragMove(const SourceDetails& details)
{
    if (m_pListener != nullptr)
        m_pListener->OnTUMarkerComponentItemDragMove(details.description.toString(), this,
                                                     details.sourceComponent.get(), details.localPosition.x,
                                                     details.localPosition.y);
}

void Marker::itemDragExit(const SourceDetails& details)
{
    if (m_pListener != nullptr)
        m_pListener->OnTUMarkerComponentItemDragExit(details.description.toString(), this,
                                                     details.sourceComponent.get());
    repaint();
}

void Marker::itemDropped(const SourceDetails& details)
{
    if (m_pListener != nullptr)
        m_pListener->OnTUMarkerComponentItemDropped(details.description.toString(), this,
                                                    details.sourceComponent.get(), details.localPosition.x,
                                                    details.localPosition.y);
    repaint();
}
} // namespace Tumbra
