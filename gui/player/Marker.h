#pragma once

#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Tumbra
{
class Marker;

// What a marker button hands to its lane: every drag-and-drop event that
// reaches the button, unchanged. The description is the drag's description
// as text, the marker the button that received the event, the source the
// drag's source component (null once it is gone), x and y the pointer
// relative to the marker.
class MarkerListener
{
public:
    virtual ~MarkerListener() = default;
    virtual bool OnTUMarkerComponentIsInterestedInDragSource(const juce::String& /*description*/, Marker*,
                                                             juce::Component* /*source*/)
    {
        return false;
    }
    virtual void OnTUMarkerComponentItemDragMove(const juce::String&, Marker*, juce::Component*, int /*x*/, int /*y*/)
    {
    }
    virtual void OnTUMarkerComponentItemDragExit(const juce::String&, Marker*, juce::Component*) {}
    virtual void OnTUMarkerComponentItemDropped(const juce::String&, Marker*, juce::Component*, int /*x*/, int /*y*/)
    {
    }
};

// One marker of the current song on an auto-change lane: a button painted
// from its lane's icon strip that can be dragged along the lane (a copy
// while Alt is held) and that takes drops. It decides nothing itself: drops
// go to its listener, keys to the lane (its key listener). A drag started
// from a marker carries an empty description; receivers know it by its
// source. The drag flags stay set until the pointer leaves the button, so a
// second drag needs the pointer to leave once.
//
// Message thread only.
class Marker : public CTUTextButton, public juce::DragAndDropTarget, public juce::DragAndDropContainer
{
public:
    static constexpr int kCursorHotSpotX = 4;

    Marker();

    void SetID(const juce::Uuid& id) { m_markerId = id; }
    juce::Uuid GetID() const { return m_markerId; }
    bool IsCopying() const noexcept { return m_bCopying; }
    bool IsDragStarted() const noexcept { return m_bDragStarted; }
    void SetListener(MarkerListener* listener) noexcept { m_pListener = listener; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    // Never clicks from the keyboard: the lane sees the keys first.
    bool keyPressed(const juce::KeyPress&) override { return false; }

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

protected:
    // One cell of the strip over the whole button, no caption, no focus
    // ring; a disabled marker still follows the mouse, at its disabled
    // opacity.
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    void showCursor(int image);

    MarkerListener* m_pListener = nullptr;
    juce::Uuid m_markerId = juce::Uuid::null();
    bool m_bDragStarted = false;
    bool m_bCopying = false;

    // The two cursors, made once for every marker alive: a lane holds a
    // hundred markers, and making a cursor of a picture reads it pixel by
    // pixel. An invalid cursor stands for a picture that is missing.
    struct Cursors
    {
        Cursors();
        std::optional<juce::MouseCursor> cursor[2];
    };
    juce::SharedResourcePointer<Cursors> m_cursors;
};
} // namespace Tumbra
