/*
 * Draws the updater window's widgets from a fixed list of images that the constructor loads once
 * and the drawing methods then look up by index. JUCE calls the overrides whenever a widget has to
 * be painted, and they keep no state between calls. Buttons go through one path: the height picks
 * an image set, the mouse state picks a face, and a strip is drawn from three images. Tick boxes,
 * alert boxes and the pane use single images, while text-box frames and table headers are drawn
 * with plain colours. An image that failed to load is skipped, so the rest of the widget still
 * appears.
 */
#include "updater/window/LookAndFeel.h"

#include "foundation/GRVResource.h"
#include "updater/window/FontManager.h"

// Each button strip takes three entries in the order left, right, middle, and drawStrip relies on
// that. The second button set repeats the first one's order twelve places later: mouse-over starts
// at 8 in the small set and at 8 + 12 = 20, "Button_LMouseOver_6x25", in the large one. Inserting
// a name means moving the enum values after it.
const char* const CLookAndFeel::m_sImageNames[kImageCount] = {
    "Background",
    "ToggleButton",
    "Button_LBack_6x20", "Button_RBack_7x20", "Button_MBack_1x20",
    "Button_LNormal_7x17", "Button_RNormal_5x17", "Button_MNormal_1x17",
    "Button_LMouseOver_7x17", "Button_RMouseOver_5x17", "Button_MMouseOver_1x17",
    "Button_LMouseDown_7x17", "Button_RMouseDown_5x17", "Button_MMouseDown_1x17",
    "Button_LBack_6x28", "Button_RBack_6x28", "Button_MBack_1x28",
    "Button_LNormal_6x25", "Button_RNormal_5x25", "Button_MNormal_1x25",
    "Button_LMouseOver_6x25", "Button_RMouseOver_5x25", "Button_MMouseOver_1x25",
    "Button_LMouseDown_6x25", "Button_RMouseDown_5x25", "Button_MMouseDown_1x25",
    "NorbLogoMini",
};

namespace
{
// Stretches the whole image to the given rectangle. Null images and empty or negative sizes draw
// nothing, so callers can pass the result of a subtraction unchecked.
void drawWhole(juce::Graphics& g, const juce::Image& image, int x, int y, int width, int height)
{
    if (image.isValid() && width > 0 && height > 0)
        g.drawImage(image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
}

// The font manager is looked up at each call, so it may be made after this object; until then the
// size is 15.
float textEditorFontSize()
{
    return CFontManager::sm_pInstance != nullptr ? CFontManager::sm_pInstance->getFontSizeForTextEditor() : 15.0f;
}

// The sunken frame of a text box that is not being typed into: single
// pixels in opaque greys, by row, for the outer column pair, the inner
// column pair and the columns between (0: not drawn).
struct FrameRow
{
    juce::uint32 outer, inner, middle;
};
// Listed from the outer edge inwards, getting lighter towards the text area.
constexpr FrameRow kFrameTop[] = {
    { 0x626262, 0x6F6F6F, 0x727272 },
    { 0x939393, 0xC4C4C4, 0xCACACA },
    { 0xAEAEAE, 0xEDEDED, 0xF6F6F6 },
};
// The zero middle leaves the text area between the side columns unpainted, so the frame doesn't
// cover the text.
constexpr FrameRow kFrameSide = { 0xB4B4B4, 0xF5F5F5, 0 };
constexpr FrameRow kFrameBottom[] = {
    { 0xB3B3B3, 0xF4F4F4, 0xFDFDFD },
    { 0xACACAC, 0xD2D2D2, 0xD9D9D9 },
};

void fillFrameRows(juce::Graphics& g, const FrameRow& row, int y, int rows, int width)
{
    // The colours are stored without alpha; OR-ing in 0xFF000000 makes them opaque. Boxes too
    // small for a part of the frame give a size of zero or less, which is skipped here.
    const auto fill = [&](juce::uint32 rgb, int x, int w) {
        if (w <= 0 || rows <= 0)
            return;
        g.setColour(juce::Colour(0xFF000000 | rgb));
        g.fillRect(x, y, w, rows);
    };
    fill(row.outer, 0, 1);
    fill(row.outer, width - 1, 1);
    fill(row.inner, 1, 1);
    fill(row.inner, width - 2, 1);
    if (row.middle != 0)
        fill(row.middle, 2, width - 4);
}
} // namespace

CLookAndFeel::CLookAndFeel()
{
    // One entry is added per name even when nothing could be loaded, because image() indexes the
    // array directly and a skipped entry would shift all later ones.
    for (const auto* name : m_sImageNames)
        m_images.add(CGRVResource::sm_pInstance != nullptr ? CGRVResource::sm_pInstance->LoadImage(name, "png")
                                                           : juce::Image());
    setColour(juce::AlertWindow::textColourId, juce::Colours::white);
}

CLookAndFeel::~CLookAndFeel() = default;

// The change comes halfway between the heights of the two back plates. With plates of 20 and 28
// the limit is 20 + 8 / 2 = 24, so a height of 24 stays small and 25 takes the large set. The
// first test matters when the large plate is missing: its height is then 0, the limit drops to 10,
// and the small plate's height still has to be exceeded.
bool CLookAndFeel::usesLargeButtonSet(int height) const
{
    const int small = image(kSmallBackLeft + 2).getHeight();
    const int large = image(kSmallBackLeft + 2 + kLargeSetOffset).getHeight();
    return height > small && height > small + (large - small) / 2;
}

void CLookAndFeel::drawStrip(juce::Graphics& g, int first, int x, int y, int width, int height) const
{
    const auto& left = image(first);
    const auto& right = image(first + 1);
    const int leftWidth = left.isValid() ? left.getWidth() : 0;
    const int rightWidth = right.isValid() ? right.getWidth() : 0;
    // Caps keep their width but are stretched to the strip's height. For a width of 105 with caps
    // of 6 and 6, the middle starts 6 pixels in and is 93 wide; a strip no wider than its caps
    // gets no middle.
    drawWhole(g, left, x, y, leftWidth, height);
    drawWhole(g, right, x + width - rightWidth, y, rightWidth, height);
    // The middle is a 1-pixel column; stretching it across the gap draws
    // the same column at every x.
    drawWhole(g, image(first + 2), x + leftWidth, y, width - leftWidth - rightWidth, height);
}

void CLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool mouseOver, bool buttonDown)
{
    const int width = button.getWidth();
    const int height = button.getHeight();
    const int set = usesLargeButtonSet(height) ? kLargeSetOffset : 0;

    drawStrip(g, set + kSmallBackLeft, 0, 0, width, height);

    int face = kSmallNormalLeft;
    // The pressed face needs the pointer over the button as well, so dragging off while holding
    // the mouse button brings back the normal face.
    if (mouseOver && buttonDown)
        face = kSmallDownLeft;
    else if (mouseOver)
        face = kSmallOverLeft;
    // The face lies on top of the back plate, inset by 2 pixels at the left, top and right and by
    // 1 at the bottom, so the plate must be drawn first.
    drawStrip(g, set + face, 2, 2, width - 4, height - 3);
}

juce::Font CLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    // 60% of the button's height, capped at the text-box size: a height of 20 gives at most 12.
    return juce::Font(juce::jmin(static_cast<float>(buttonHeight) * 0.6f, textEditorFontSize()));
}

void CLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool mouseOver, bool buttonDown)
{
    const int width = button.getWidth();
    const int height = button.getHeight();
    const int box = juce::jmin(height, 24);
    const int inner = box - 4;

    if (const auto& sprite = image(kToggleButton); sprite.isValid())
    {
        // The sprite is a grid of three columns (normal, mouse over, pressed) and two rows (off,
        // on). A ticked box under a pressed mouse button takes column 2 of row 1. Cells are drawn
        // at their own size, not scaled to the box.
        const int cellWidth = sprite.getWidth() / 3;
        const int cellHeight = sprite.getHeight() / 2;
        const int column = mouseOver && buttonDown ? 2 : (mouseOver ? 1 : 0);
        const int row = button.getToggleState() ? 1 : 0;
        // Restores the graphics state at the end of the block, so the half opacity of a disabled
        // box does not reach the tick and the text.
        const juce::Graphics::ScopedSaveState saved(g);
        g.setOpacity(button.isEnabled() ? 1.0f : 0.5f);
        g.drawImage(sprite, 2, (height - inner) / 2 + 1, cellWidth, cellHeight, column * cellWidth, row * cellHeight,
                    cellWidth, cellHeight);
    }

    // The tick goes over the sprite, and is the only sign of the state when the sprite is missing.
    drawTickBox(g, button, 3.0f, static_cast<float>((height - inner) / 2), static_cast<float>(inner),
                static_cast<float>(inner), button.getToggleState(), button.isEnabled(), mouseOver, buttonDown);

    auto colour = button.findColour(juce::ToggleButton::textColourId);
    g.setColour(button.isEnabled() ? colour : colour.withMultipliedAlpha(0.5f));
    g.setFont(juce::jmin(static_cast<float>(height) * 0.6f, 15.0f));
    g.drawFittedText(button.getButtonText(), box + 1, 4, width - box - 3, height - 8,
                     juce::Justification::centredLeft, 10);
}

// Draws only the tick and no box around it, so an unticked box leaves nothing here.
void CLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                               bool isEnabled, bool, bool)
{
    if (!ticked)
        return;
    juce::Path tick;
    tick.startNewSubPath(1.5f, 3.0f);
    tick.lineTo(3.0f, 5.0f);
    tick.lineTo(6.0f, 0.0f);
    // The tick is laid out in a 9 x 9 square. For an 18 x 18 area the scale is 2, and its lowest
    // point (3, 5) lands at (x + 6, y + 10). The transform applies to the points before stroking,
    // so the line stays 2 pixels thick at any size.
    const auto placed = juce::AffineTransform::scale(w / 9.0f, h / 9.0f).translated(x, y);
    g.setColour((isEnabled ? juce::Colours::black : juce::Colours::grey).withAlpha(0.9f));
    g.strokePath(tick, juce::PathStrokeType(2.0f), placed);
}

juce::AlertWindow* CLookAndFeel::createAlertWindow(const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    auto* window = LookAndFeel_V2::createAlertWindow(title, message, button1, button2, button3, iconType, numButtons,
                                                     associatedComponent);
    // The flag is read once per window, so changing it later does not affect alerts that are
    // already open.
    if (m_bAlertsOnTop)
        window->setAlwaysOnTop(true);
    return window;
}

void CLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout)
{
    // The background is stretched over the whole alert and has to come first; text and outline are
    // drawn even without it.
    drawWhole(g, image(kBackground), 0, 0, alert.getWidth(), alert.getHeight());
    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    textLayout.draw(g, textArea.toFloat());
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRect(0, 0, alert.getWidth(), alert.getHeight(), 1);
}

void CLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (!editor.isEnabled())
        return;

    // A read-only box keeps the sunken frame even while it has the focus.
    if (editor.hasKeyboardFocus(true) && !editor.isReadOnly())
    {
        g.setColour(editor.findColour(juce::TextEditor::focusedOutlineColourId).withMultipliedAlpha(0.9f));
        g.drawRoundedRectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 3.0f, 4.0f);
        const auto shadow = editor.findColour(juce::TextEditor::shadowColourId).withMultipliedAlpha(0.6f);
        // The bevel is made 2 pixels taller than the box, which pushes part of its bottom edge
        // below the box and leaves a thinner shade there.
        drawBevel(g, 0, 0, width, height + 2, 5, shadow, shadow, true, true);
        return;
    }

    for (int row = 0; row < 3; ++row)
        fillFrameRows(g, kFrameTop[row], row, 1, width);
    // The sides fill what the three top and two bottom rows leave: at a height of 100 they cover
    // rows 3 to 97, and the bottom rows are 98 and 99.
    fillFrameRows(g, kFrameSide, 3, height - 5, width);
    fillFrameRows(g, kFrameBottom[0], height - 2, 1, width);
    fillFrameRows(g, kFrameBottom[1], height - 1, 1, width);
}

void CLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    const auto width = static_cast<float>(header.getWidth());
    const auto height = static_cast<float>(header.getHeight());
    g.fillAll(juce::Colour(142, 142, 142).withAlpha(0.7f));

    g.setColour(juce::Colours::black);
    // Counts visible columns only, and getColumnPosition takes the same visible index, so hidden
    // columns get no line.
    for (int i = header.getNumColumns(true); --i >= 0;)
    {
        const auto x = static_cast<float>(header.getColumnPosition(i).getRight());
        g.drawLine(x, 0.0f, x, height, 0.4f);
    }

    g.setColour(juce::Colours::black.withAlpha(0.2f));
    g.drawLine(0.0f, height, width, height, 0.5f);

    // The shade fades out over a fixed 30 pixels, whatever the header's height, so a 22-pixel
    // header is still slightly dark at its lower edge. Being drawn last, it also darkens the
    // separator lines.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x7B000000), 0.0f, 0.0f, juce::Colours::transparentBlack,
                                           0.0f, 30.0f, false));
    g.fillAll();
}

void CLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                         const juce::String& columnName, int, int width, int height, bool mouseOver,
                                         bool mouseDown, int columnFlags)
{
    if (mouseDown)
        g.fillAll(juce::Colour(0x2F000000));
    else if (mouseOver)
        g.fillAll(juce::Colour(0x2FFFFFFF));

    int right = width - 4;
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        const float h = static_cast<float>(height);
        // The apex is at top + 1 and the base at bottom. At a height of 22, forwards gives an apex
        // at 8.7 and a base at 15.3, so the arrow points up; backwards swaps the two and it points
        // down.
        const float top = forwards ? h * 0.35f : h * 0.65f;
        const float bottom = h - top + 1.0f;
        const float w = h * 0.5f;
        const float x = static_cast<float>(right) - 1.25f * w;
        juce::Path arrow;
        arrow.addTriangle(x, bottom, x + w / 2.0f, top + 1.0f, x + w, bottom);
        g.setColour(juce::Colours::white);
        g.fillPath(arrow);
        // The title's space now ends where the arrow begins. For a column 90 wide and 22 high, x
        // is 86 - 13.75 = 72.25, so the text gets 68 pixels instead of 82.
        right = static_cast<int>(x);
    }

    g.setColour(juce::Colours::white);
    g.drawFittedText(columnName, 4, 2, right - 4, height, juce::Justification::centredLeft, 1);
}

juce::Typeface::Ptr CLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // The base class is named explicitly because an unqualified call would recurse into this
    // override.
    return m_mixedFaces.of(font, juce::LookAndFeel_V2::getTypefaceForFont(font));
}

void CLookAndFeel::drawPaneBackground(juce::Graphics& g, int width, int height)
{
    g.setColour(juce::Colour(60, 60, 60));
    g.fillRect(0, 0, width, height);
    if (const auto& logo = image(kLogo); logo.isValid())
        g.drawImageAt(logo, 10, 20);
}
