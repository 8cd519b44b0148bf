/*
 * Draws one module of the chain as a button, upright when connected and tilted when not, and
 * supplies the model label and a component that stacks two pictures. SetImage stores the picture
 * and builds its overlays; Connect and Disconnect take their sizes from that picture, so they need
 * it first. paintButton and GetPictureBounds share one transform for the tilted state, so the
 * drawn and the reported picture agree. The first mouse movement after a press hands the button to
 * a drag container and keeps the grab point.
 */
#include "gui/effects/TUFXModule.h"

#include <cmath>

namespace
{
// White at 44/255, about 17 percent, lightens the picture; the black below, at 53/255 or about 21
// percent, darkens it.
constexpr juce::uint32 kHoverOverlay = 0x2CFFFFFF;
constexpr juce::uint32 kPressedOverlay = 0x35000000;
constexpr float kOverlayAlphaThreshold = 0.6f;
// A switched-off module lies tilted by 43.2 degrees.
constexpr float kDisconnectedRotation = 5.529203f;
} // namespace

CTUFXModule::CTUFXModule(bool withShadow) : CTUTextButton({}, {})
{
    // The click is delivered on the press, so it comes before a drag can begin.
    setTriggeredOnMouseDown(true);
    setWantsKeyboardFocus(false);
    if (withShadow)
    {
        m_shadow.setShadowProperties(juce::DropShadow(juce::Colours::black, 5, { 4, 4 }));
        // The component keeps only a pointer to the effect, so the shadow has to be a member and
        // not a local.
        setComponentEffect(&m_shadow);
    }
}

juce::Image CTUFXModule::overlayOf(const juce::Image& picture, juce::Colour colour)
{
    // An image that is already ARGB comes back from the conversion sharing its pixels; the copy
    // keeps the loop from recolouring the picture itself.
    auto overlay = picture.convertedToFormat(juce::Image::ARGB).createCopy();
    const juce::Image::BitmapData pixels(overlay, juce::Image::BitmapData::readWrite);
    const auto replacement = colour.getPixelARGB();
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            // Pixels with an alpha of 154 or more are replaced, not blended; 153 is exactly 0.6
            // and stays. Fainter ones, such as soft edges, keep their own colour.
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y));
            if ((float) pixel->getAlpha() / 255.0f > kOverlayAlphaThreshold)
                *pixel = replacement;
        }
    return overlay;
}

void CTUFXModule::SetImage(const juce::Image& picture, const juce::String& name, bool resize)
{
    if (picture.isNull())
        return;
    m_sPictureName = name;
    // Has to be compared before the assignment below, which would make the two equal every time.
    const bool samePicture = picture == m_picture; // the same pixels: the overlays stand
    m_picture = picture;
    if (!samePicture)
    {
        m_hoverOverlay = overlayOf(picture, juce::Colour(kHoverOverlay));
        m_pressedOverlay = overlayOf(picture, juce::Colour(kPressedOverlay));
    }
    // The upright size is set whatever the state; a switched-off module gets its tilted size from
    // the next Disconnect.
    m_iDrawnWidth = picture.getWidth();
    m_iDrawnHeight = picture.getHeight();
    if (resize)
        setSize(m_iDrawnWidth + 2 * kMargin, m_iDrawnHeight + 2 * kMargin);
    repaint();
}

void CTUFXModule::SetMouseCursorImage(int index, const juce::Image& image)
{
    // Index 0 is the cursor shown after release or on leaving, 1 the one shown during a press or
    // drag.
    if (index < 0 || index > 1 || image.isNull())
        return;
    m_cursorImages[index] = image;
}

void CTUFXModule::setDrawnSize(int width, int height)
{
    m_iDrawnWidth = width;
    m_iDrawnHeight = height;
    setSize(width + 2 * kMargin, height + 2 * kMargin);
    // setSize repaints only when the size changes, so a new state at the same size needs this
    // call.
    repaint();
}

void CTUFXModule::Connect()
{
    m_bConnected = true;
    setDrawnSize(m_picture.getWidth(), m_picture.getHeight());
}

void CTUFXModule::Disconnect()
{
    m_bConnected = false;
    const double w = m_picture.getWidth();
    const double h = m_picture.getHeight();
    double scale = 1.0;
    // An empty picture would make the divisors below zero; it keeps scale 1 and a drawn size of 0.
    if (h > 0 && w > 0)
    {
        // The angle is a little under a full turn, so its sine is negative; the extents below need
        // positive values.
        const double sine = std::abs(std::sin(kDisconnectedRotation));
        const double cosine = std::abs(std::cos(kDisconnectedRotation));
        // The tilted picture's top lies half the button's height (1.2 h s +
        // 2 margins) plus one pixel above the bottom, less half the rotated
        // height, so its reach grows as (0.6 h + rotated height / 2) s plus
        // the margin; one pixel more keeps the rounding inside.
        if (m_iTiltedRoom > 0)
            scale = juce::jmin(scale, (m_iTiltedRoom - kMargin - 1) / (0.6 * h + 0.5 * (w * sine + h * cosine)));
        // A 100 x 100 picture is about 141.4 wide when tilted, so a permitted width of 120 gives a
        // scale of 0.849 and, if the height allows it, a drawn size of 135 x 101. Starting from 1,
        // the limits can only shrink the picture.
        if (m_iTiltedWidth > 0)
            scale = juce::jmin(scale, m_iTiltedWidth / (w * cosine + h * sine));
    }
    // A room no larger than the margin plus one pixel would give zero or a negative scale; the
    // floor keeps the picture visible and unmirrored.
    m_fTiltedScale = (float) juce::jmax(0.1, scale);
    setDrawnSize((int) (w * 1.6 * m_fTiltedScale), (int) ((int) (h * 1.2) * m_fTiltedScale));
}

juce::AffineTransform CTUFXModule::tiltOf(const juce::Image& image) const
{
    // The picture's centre is moved to the origin first, so that scaling and rotation turn it
    // about its middle and not its corner; only then does it go to the button's centre, one pixel
    // right and down.
    return juce::AffineTransform::translation(-image.getWidth() * 0.5f, -image.getHeight() * 0.5f)
        .scaled(m_fTiltedScale)
        .rotated(kDisconnectedRotation)
        .translated(getWidth() * 0.5f + 1.0f, getHeight() * 0.5f + 1.0f);
}

juce::Rectangle<float> CTUFXModule::GetPictureBounds() const
{
    if (m_bConnected)
        return { (float) kMargin, (float) kMargin, (float) m_iDrawnWidth, (float) m_iDrawnHeight };
    // This is the upright box around the tilted picture, in the button's coordinates, and it may
    // reach beyond the button's own bounds.
    return m_picture.getBounds().toFloat().transformedBy(tiltOf(m_picture));
}

void CTUFXModule::paintButton(juce::Graphics& g, bool underMouse, bool pressed)
{
    if (m_bBypassed)
        g.setOpacity(0.5f);
    const bool hover = !pressed && underMouse;
    if (!m_bConnected)
    {
        // The overlays lie over the tilted picture, as over the upright
        // one, so the module keeps its colour and name under the mouse.
        const auto transform = tiltOf(m_picture);
        g.drawImageTransformed(m_picture, transform);
        if (pressed)
            g.drawImageTransformed(m_pressedOverlay, transform);
        else if (hover && m_bDraggable)
            g.drawImageTransformed(m_hoverOverlay, transform);
        return;
    }
    g.drawImage(m_picture, kMargin, kMargin, m_iDrawnWidth, m_iDrawnHeight, 0, 0, m_picture.getWidth(),
                m_picture.getHeight());
    // Upright, both overlays need a draggable module; tilted, only the hover overlay does.
    if (m_bDraggable && (pressed || hover))
    {
        const auto& overlay = pressed ? m_pressedOverlay : m_hoverOverlay;
        g.drawImage(overlay, kMargin, kMargin, m_iDrawnWidth, m_iDrawnHeight, 0, 0, overlay.getWidth(),
                    overlay.getHeight());
    }
}

void CTUFXModule::showCursor(int index)
{
    if (m_cursorImages[index].isValid())
        setMouseCursor(juce::MouseCursor(m_cursorImages[index], 0, 0));
}

void CTUFXModule::mouseDown(const juce::MouseEvent& event)
{
    CTUTextButton::mouseDown(event);
    if (m_bDraggable)
        showCursor(1);
}

void CTUFXModule::mouseDrag(const juce::MouseEvent& event)
{
    CTUTextButton::mouseDrag(event);
    // Drag events keep coming while the mouse moves, and the flag lets only the first one start a
    // drag.
    if (m_bDragging || !m_bDraggable)
        return;
    m_bDragging = true;
    // The point of the press is kept, not the present one, which has already moved on.
    m_iGrabX = event.getMouseDownX();
    m_iGrabY = event.getMouseDownY();
    showCursor(1);
    // The strip that holds the module carries the drag, so the dragged image
    // is drawn over the whole strip inside its window; a module alone carries
    // its own.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        container = this;
    // The invalid image makes JUCE use a snapshot of this button. Passing this as the source lets
    // the drop target find the module by its pointer.
    container->startDragging(getName(), this, juce::ScaledImage(), false, nullptr, &event.source);
}

void CTUFXModule::mouseUp(const juce::MouseEvent& event)
{
    CTUTextButton::mouseUp(event);
    if (m_bDraggable)
        showCursor(0);
}

void CTUFXModule::mouseExit(const juce::MouseEvent& event)
{
    CTUTextButton::mouseExit(event);
    if (!m_bDraggable)
        return;
    // mouseDrag starts nothing while the flag is set, so it is cleared here for the next drag.
    m_bDragging = false;
    showCursor(0);
}

// ---------------------------------------------------------------------------

CTUFXModelLabel::CTUFXModelLabel(const juce::String& name, const juce::String& text) : CTULabel(name, text) {}

void CTUFXModelLabel::setHoverColourShown(bool shown)
{
    m_bHoverShown = shown;
    ChangeColourWhileMouseOver(shown, juce::Colours::white);
}

void CTUFXModelLabel::paint(juce::Graphics& g)
{
    if (m_bHoverShown && isMouseOver())
    {
        // The fill goes under the text and the arrow, which are drawn after it.
        g.setColour(juce::Colours::black.withAlpha(0.3f));
        g.fillRect(5, 0, getWidth() - 5, getHeight() - 1);
    }
    PaintText(g);
    if (m_bArrowShown)
    {
        g.setColour(m_arrowColour);
        g.fillPath(m_arrow);
    }
}

void CTUFXModelLabel::resized()
{
    CTULabel::resized();
    const auto textFont = getFont();
    const float s = m_fArrowSize;
    // A text 60 pixels wide puts the arrow's left corner at 77, or at 80 if it contains a slash.
    float x0 = textFont.getStringWidthFloat(getText()) + 17.0f;
    if (getText().contains("/"))
        x0 += 3.0f;
    const float y0 = ((float) getHeight() - textFont.getHeight()) * 0.5f + 2.0f;
    m_arrow.clear();
    // The triangle points down: its flat side runs along y0 from x0 to x0 + s, and its tip lies s
    // below the middle.
    m_arrow.addTriangle(x0 + 0.5f * s, y0 + s, x0 + s, y0, x0, y0);
}

// ---------------------------------------------------------------------------

CTUCombiImageComponent::CTUCombiImageComponent(const juce::Image& upper, const juce::Image& lower)
    : juce::Component("CombiImageComponent"), m_upper(upper), m_lower(lower)
{
    setSize(1, 1);
    UpdateSize();
}

void CTUCombiImageComponent::UpdateSize()
{
    // Both pictures are needed; with one missing the component shrinks to a single pixel and paint
    // draws nothing.
    if (m_upper.isNull() || m_lower.isNull())
    {
        setSize(1, 1);
        return;
    }
    m_iUpperWidth = m_upper.getWidth();
    m_iUpperHeight = m_upper.getHeight();
    m_iLowerWidth = m_lower.getWidth();
    m_iLowerHeight = m_lower.getHeight();
    // The wider picture sets the width and the narrower is centred: 100 x 40 above 60 x 30 gives a
    // size of 100 x 70, with the lower picture at (20, 40).
    const int width = juce::jmax(m_iUpperWidth, m_iLowerWidth);
    m_iUpperX = (width - m_iUpperWidth) / 2;
    m_iUpperY = 0;
    m_iLowerX = (width - m_iLowerWidth) / 2;
    m_iLowerY = m_iUpperHeight;
    setSize(width, m_iUpperHeight + m_iLowerHeight);
}

void CTUCombiImageComponent::paint(juce::Graphics& g)
{
    if (m_upper.isNull() || m_lower.isNull())
        return;
    g.setOpacity(m_fOpacity);
    g.drawImage(m_upper, m_iUpperX, m_iUpperY, m_iUpperWidth, m_iUpperHeight, 0, 0, m_iUpperWidth, m_iUpperHeight);
    g.drawImage(m_lower, m_iLowerX, m_iLowerY, m_iLowerWidth, m_iLowerHeight, 0, 0, m_iLowerWidth, m_iLowerHeight);
}
