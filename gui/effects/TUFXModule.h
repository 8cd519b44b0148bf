#pragma once

#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The picture of one chain module in the chain strip: clicked to select the
// module (it fires on mouse down), dragged to move or switch it. A switched
// off module is drawn larger and tilted; a bypassed one at half opacity.
// Message thread only.
class CTUFXModule : public juce::DragAndDropContainer, public CTUTextButton
{
public:
    static constexpr int kMargin = 20; // room for the drop shadow on every side

    explicit CTUFXModule(bool withShadow);

    // A null picture changes nothing.
    void SetImage(const juce::Image& picture, const juce::String& name, bool resize);
    const juce::Image& GetImage() const noexcept { return m_picture; }
    const juce::String& GetImageName() const noexcept { return m_sPictureName; }
    const juce::Image& GetHoverImage() const noexcept { return m_hoverOverlay; }
    const juce::Image& GetPressedImage() const noexcept { return m_pressedOverlay; }
    // 0: offered over a draggable module; 1: while pressing and dragging.
    void SetMouseCursorImage(int index, const juce::Image& image);

    void Connect();
    void Disconnect();
    // The highest the tilted picture may reach above the button's bottom
    // edge, and the widest it may be, when disconnected: it is drawn smaller
    // where it would not fit. 0 sets no limit. Takes effect at the next
    // Disconnect.
    void SetTiltedLimits(int room, int width) noexcept
    {
        m_iTiltedRoom = room;
        m_iTiltedWidth = width;
    }
    // Where the picture is drawn in the current look, in the button's
    // coordinates (the tilted picture's bounding box when disconnected).
    juce::Rectangle<float> GetPictureBounds() const;
    bool IsConnected() const noexcept { return m_bConnected; }
    virtual void EnableBypass(bool bypassed) { m_bBypassed = bypassed; repaint(); }
    bool IsBypassed() const noexcept { return m_bBypassed; }
    void SetDraggable(bool draggable) noexcept { m_bDraggable = draggable; }
    bool IsDraggable() const noexcept { return m_bDraggable; }
    bool IsDragging() const noexcept { return m_bDragging; }
    int GetDrawnWidth() const noexcept { return m_iDrawnWidth; }
    int GetDrawnHeight() const noexcept { return m_iDrawnHeight; }
    juce::Point<int> GetGrabPoint() const noexcept { return { m_iGrabX, m_iGrabY }; }

    // The picture with every pixel above alpha 0.6 replaced by the colour.
    static juce::Image overlayOf(const juce::Image& picture, juce::Colour colour);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

protected:
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void setDrawnSize(int width, int height);
    void showCursor(int index);
    juce::AffineTransform tiltOf(const juce::Image& image) const;

    juce::Image m_picture;
    juce::Image m_hoverOverlay;
    juce::Image m_pressedOverlay;
    juce::Image m_cursorImages[2];
    juce::String m_sPictureName;
    int m_iDrawnWidth = 0;
    int m_iDrawnHeight = 0;
    juce::DropShadowEffect m_shadow;
    bool m_bDraggable = true;
    bool m_bDragging = false;
    int m_iGrabX = 0;
    int m_iGrabY = 0;
    bool m_bBypassed = false;
    bool m_bConnected = true;
    int m_iTiltedRoom = 0;
    int m_iTiltedWidth = 0;
    float m_fTiltedScale = 1.0f; // of the tilted picture
};

// The model name under a module picture, with a small downward arrow right
// of the text that says it opens a menu.
class CTUFXModelLabel : public CTULabel
{
public:
    CTUFXModelLabel(const juce::String& name, const juce::String& text);

    void setArrowShown(bool shown) { m_bArrowShown = shown; repaint(); }
    bool isArrowShown() const noexcept { return m_bArrowShown; }
    // The darker box behind the text while the mouse is over the label; it
    // goes with the toolkit's hover colouring.
    void setHoverColourShown(bool shown);
    bool isHoverColourShown() const noexcept { return m_bHoverShown; }
    const juce::Path& getArrowPath() const noexcept { return m_arrow; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    juce::Path m_arrow;
    float m_fArrowSize = 9.0f;
    bool m_bArrowShown = true;
    bool m_bHoverShown = false;
    juce::Colour m_arrowColour { juce::Colours::white };
};

// The amplifier picture stacked over the cabinet picture, both centred, so
// the strip can take one snapshot of the pair.
class CTUCombiImageComponent : public juce::Component
{
public:
    CTUCombiImageComponent(const juce::Image& upper, const juce::Image& lower);

    void UpdateSize();
    juce::Point<int> getUpperPosition() const noexcept { return { m_iUpperX, m_iUpperY }; }
    juce::Point<int> getLowerPosition() const noexcept { return { m_iLowerX, m_iLowerY }; }
    void paint(juce::Graphics&) override;
    void resized() override {}

private:
    juce::Image m_upper;
    juce::Image m_lower;
    int m_iUpperWidth = 0, m_iUpperHeight = 0, m_iLowerWidth = 0, m_iLowerHeight = 0;
    int m_iUpperX = 0, m_iUpperY = 0, m_iLowerX = 0, m_iLowerY = 0;
    float m_fOpacity = 1.0f;
};
