/*
 * Paints JUCE's stock widgets in one dark style and supplies the fonts and some of the layout they
 * ask for. The constructor does the one-time work: it obtains the resource object, fills the
 * look's colour table and loads the images that later painting reuses. JUCE then calls the draw
 * methods while a widget paints; several take their main colour from the widget itself, so a
 * colour set on one widget beats the table. Bevel edges are fixed greys laid down by three small
 * helpers. Buttons and combo boxes share drawPlate, while alert boxes and popup menus share
 * drawThreeFrames.
 */
#include "gui/toolkit/TULookAndFeel.h"

#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TUTextButton.h"
#include "platform/FontAliases.h"

// Order matters: the constructor reads entry plate * kNumSlices + slice, so each plate takes
// twelve entries in a row. Plate 1, slice 3 is entry 15, "Button_GeneralLeftNormal_6x25". Moving a
// name changes which piece getSliceImage returns.
const char* const CTULookAndFeel::sm_asImageButtonCombinations[kNumSlices * kNumPlates] = {
    "Button_GeneralLeftBack_6x20",      "Button_GeneralMidBack_1x20",      "Button_GeneralRightBack_7x20",
    "Button_GeneralLeftNormal_7x17",    "Button_GeneralMidNormal_1x17",    "Button_GeneralRightNormal_5x17",
    "Button_GeneralLeftMouseOver_7x17", "Button_GeneralMidMouseOver_1x17", "Button_GeneralRightMouseOver_5x17",
    "Button_GeneralLeftMouseDown_7x17", "Button_GeneralMidMouseDown_1x17", "Button_GeneralRightMouseDown_5x17",
    "Button_GeneralLeftBack_6x28",      "Button_GeneralMidBack_1x28",      "Button_GeneralRightBack_6x28",
    "Button_GeneralLeftNormal_6x25",    "Button_GeneralMidNormal_1x25",    "Button_GeneralRightNormal_5x25",
    "Button_GeneralLeftMouseOver_6x25", "Button_GeneralMidMouseOver_1x25", "Button_GeneralRightMouseOver_5x25",
    "Button_GeneralLeftMouseDown_6x25", "Button_GeneralMidMouseDown_1x25", "Button_GeneralRightMouseDown_5x25",
    "Button_GeneralLeftBack_7x40",      "Button_GeneralMidBack_1x40",      "Button_GeneralRightBack_7x40",
    "Button_GeneralLeftNormal_6x37",    "Button_GeneralMidNormal_1x37",    "Button_GeneralRightNormal_5x37",
    "Button_GeneralLeftMouseOver_6x37", "Button_GeneralMidMouseOver_1x37", "Button_GeneralRightMouseOver_5x37",
    "Button_GeneralLeftMouseDown_6x37", "Button_GeneralMidMouseDown_1x37", "Button_GeneralRightMouseDown_5x37",
};

namespace
{
// Leaves the given colour set on g, as run and column do, so a caller must set its own colour
// again before it draws anything else.
void pixel(juce::Graphics& g, int x, int y, juce::uint32 argb)
{
    g.setColour(juce::Colour(argb));
    g.fillRect(x, y, 1, 1);
}

void run(juce::Graphics& g, int x, int y, int width, juce::uint32 argb)
{
    // Callers pass widths such as w - 4 unchecked; for a widget 3 pixels wide that is -1, and the
    // line is dropped with the current colour left unchanged.
    if (width <= 0)
        return;
    g.setColour(juce::Colour(argb));
    g.fillRect(x, y, width, 1);
}

// The vertical counterpart of run, with the same guard: drawPlate passes h - 3, which is zero or
// less for a widget up to 3 pixels high.
void column(juce::Graphics& g, int x, int y, int height, juce::uint32 argb)
{
    if (height <= 0)
        return;
    g.setColour(juce::Colour(argb));
    g.fillRect(x, y, 1, height);
}

// Without a resource object the result is a null image, whose isValid() is false. Painting that
// relies on an image tests this first and leaves the picture out.
juce::Image loadPng(CGRVResource* resource, const char* name)
{
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}
} // namespace

CTULookAndFeel::CTULookAndFeel()
{
    // Has to come before the loadPng calls below, which read through this pointer.
    m_pResource = CGRVResource::CreateInstance();

    // The order of these three adds fixes the indices of getControlColourSet. That getter
    // dereferences the entry unchecked, so its index must stay within 0 to 2. The second set
    // differs from the first in its last three colours, the third in its first and third.
    m_apColourSets.add(new Tumbra::ControlColourSet(0xFF808080, 0xFFFFFFFF, 0xFF333333, 0xFF5AC4F1, 0xFFBCE4F9,
                                                    0xFF00A1E9));
    m_apColourSets.add(new Tumbra::ControlColourSet(0xFF808080, 0xFFFFFFFF, 0xFF333333, 0xFFEF8BB6, 0xFFF7CADE,
                                                    0xFFE50082));
    m_apColourSets.add(new Tumbra::ControlColourSet(0xFFC0C0C0, 0xFFFFFFFF, 0xFF808080, 0xFF5AC4F1, 0xFFBCE4F9,
                                                    0xFF00A1E9));

    using namespace Tumbra;
    // These are defaults for the whole look. Component::findColour returns a colour set on the
    // component itself first and comes here only when there is none, which is why the draw methods
    // ask the widget where they can.
    setColour(juce::AlertWindow::backgroundColourId, BackgroundColour);
    setColour(juce::AlertWindow::textColourId, TextColour);
    setColour(juce::ComboBox::backgroundColourId, BackgroundColour);
    setColour(juce::ComboBox::buttonColourId, BackgroundColour);
    setColour(juce::ComboBox::arrowColourId, TextColour);
    setColour(juce::ComboBox::textColourId, TextColour);
    setColour(juce::ListBox::outlineColourId, juce::Colour(0x00000000));
    setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0x00000000));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xFFB4B4B4));
    setColour(juce::ScrollBar::trackColourId, juce::Colour(0xFFB4B4B4));
    setColour(juce::Slider::thumbColourId, juce::Colour(0xFF2D86DF));
    setColour(juce::Slider::trackColourId, juce::Colour(0x7FFFFFFF));
    // No combo box outline is set in this constructor, so this copies the value the base class put
    // in the table. It is copied once: changing the combo box outline later does not change the
    // slider's text box.
    setColour(juce::Slider::textBoxOutlineColourId, findColour(juce::ComboBox::outlineColourId));
    setColour(juce::Slider::backgroundColourId, juce::Colour(0xFF505050));
    setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::white);
    setColour(juce::ProgressBar::backgroundColourId, juce::Colours::white);
    setColour(juce::ProgressBar::foregroundColourId, juce::Colours::white);
    setColour(juce::PopupMenu::backgroundColourId, BackgroundColour);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::black.withAlpha(0.8f));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, SelectedColour);
    setColour(juce::PopupMenu::textColourId, TextColour.brighter(0.4f));
    setColour(juce::PopupMenu::headerTextColourId, TextColour);
    setColour(juce::TextEditor::focusedOutlineColourId, SelectedColour);
    setColour(juce::TextButton::buttonColourId, BackgroundColour);
    setColour(juce::TextButton::textColourOffId, TextColour);
    setColour(juce::TextButton::textColourOnId, SelectedColour);
    setColour(juce::ToggleButton::textColourId, TextColour);

    m_imageToggle = loadPng(m_pResource, "CommonButtonToggle");
    m_imageFooter = loadPng(m_pResource, "BackgroundFooter");
    // The name table runs plate by plate, but the images are stored slice first, so the two
    // indices swap places here. getSliceImage relies on the same slice-then-plate order.
    for (int plate = 0; plate < kNumPlates; ++plate)
        for (int slice = 0; slice < kNumSlices; ++slice)
            m_aSlices[(size_t) slice][(size_t) plate]
                = loadPng(m_pResource, sm_asImageButtonCombinations[plate * kNumSlices + slice]);
}

CTULookAndFeel::~CTULookAndFeel()
{
    m_apColourSets.clear();
    // Balances CreateInstance in the constructor, and is skipped when that returned null.
    if (m_pResource != nullptr)
        CGRVResource::DestroyInstance();
}

// ---------------------------------------------------------------------------
// buttons

void CTULookAndFeel::drawPlate(juce::Graphics& g, int w, int h, juce::Colour fill, bool highlightRow)
{
    // The plate is only h - 1 high. The bottom row is left to the caller, apart from its two end
    // pixels set below: with h = 24, fill and border cover rows 0 to 22, and row 23 takes the
    // caller's faint strip.
    g.setColour(fill);
    g.fillRect(0, 0, w, h - 1);
    g.setColour(juce::Colour(0xFF000000));
    g.drawRect(0, 0, w, h - 1);
    // The top corners are painted over the black border in a lighter grey, which makes them look
    // rounded. This has to follow drawRect, or the border would cover them again.
    pixel(g, 0, 0, 0xFF292929);
    pixel(g, w - 1, 0, 0xFF292929);
    if (highlightRow)
        run(g, 2, 1, w - 4, 0xFF606060);
    // Starts below the top border and stops above the bottom one: with h = 24 it covers rows 1 to
    // 21, and the border stays whole at row 22.
    column(g, 1, 1, h - 3, 0xFF2D2D2D);
    column(g, w - 2, 1, h - 3, 0xFF2D2D2D);
    pixel(g, 0, h - 1, 0xFF2C2C2C);
    pixel(g, w - 1, h - 1, 0xFF2C2C2C);
}

void CTULookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                          bool isButtonDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    // The colour JUCE passes in is ignored in favour of the button's own buttonColourId, so a
    // toggled-on button keeps the same face. A pressed button loses the light line under its top
    // edge and so looks sunken.
    drawPlate(g, w, h, button.findColour(juce::TextButton::buttonColourId), !isButtonDown);
    if (isButtonDown)
    {
        // Darkens the finished plate, border included, but not the bottom row, which gets the same
        // strip in both states.
        g.setColour(juce::Colours::black.withAlpha(0.3f));
        g.fillRect(0, 0, w, h - 1);
    }
    g.setColour(juce::Colour(0xFF4B4B4B).withAlpha(0.2f));
    g.fillRect(0, h - 1, w, 1);
}

void CTULookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOver,
                                    bool isButtonDown)
{
    // The image-strip button draws its own caption.
    if (dynamic_cast<CTUTextButton*>(&button) != nullptr)
        return;
    juce::LookAndFeel_V2::drawButtonText(g, button, isMouseOver, isButtonDown);
}

// A virtual of this look, separate from JUCE's getTextButtonFont. The caption that drawButtonText
// leaves to the base class does not take its font from here.
juce::Font CTULookAndFeel::getFontForTextButton(juce::TextButton&)
{
    return FontManager::defaultFont(12.0f).boldened();
}

void CTULookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver,
                                      bool isButtonDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    if (button.hasKeyboardFocus(true))
    {
        g.setColour(Tumbra::SelectedColour.withAlpha(0.4f));
        g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 5.0f);
        g.setOpacity(1.0f);
    }
    const float alpha = button.isEnabled() ? 1.0f : 0.5f;
    if (m_imageToggle.isValid())
    {
        // The strip holds three columns (normal, mouse over, pressed) and two rows (off, on). For
        // a 48 by 32 strip a frame is 16 by 16, and a hovered button that is on reads from (16,
        // 16).
        const int frameWidth = m_imageToggle.getWidth() / 3;
        const int frameHeight = m_imageToggle.getHeight() / 2;
        // The pressed frame needs the mouse over the button as well; held down with the pointer
        // dragged off, it shows the normal frame.
        const int col = isMouseOver ? (isButtonDown ? 2 : 1) : 0;
        const int row = button.getToggleState() ? 1 : 0;
        g.setOpacity(alpha);
        g.drawImage(m_imageToggle, 5, (h - frameHeight) / 2, frameWidth, frameHeight, col * frameWidth,
                    row * frameHeight, frameWidth, frameHeight);
    }
    // Sizes follow the height up to a cap of 15. With h = 20 the font is 11 high, tick is 12 and
    // the caption starts at x = 24.
    const float fontHeight = juce::jmin(0.55f * (float) h, 15.0f);
    const float tick = (float) juce::roundToInt(1.1f * fontHeight);
    // Paints nothing in this class, but a subclass can still draw a box through it. The tick size
    // is needed either way, as it sets where the caption starts.
    drawTickBox(g, button, 4.0f, ((float) h - tick) * 0.5f, tick, tick, button.getToggleState(), button.isEnabled(),
                isMouseOver, isButtonDown);
    g.setColour(button.findColour(juce::ToggleButton::textColourId).withMultipliedAlpha(alpha));
    g.setFont(FontManager::defaultFont(fontHeight));
    const int textX = (int) tick + 12;
    g.drawFittedText(button.getButtonText(), textX, 0, w - (int) tick - 7, h, juce::Justification::centredLeft, 1,
                     1.0f);
}

// ---------------------------------------------------------------------------
// alert boxes, progress bars, text editors

void CTULookAndFeel::drawThreeFrames(juce::Graphics& g, int w, int h)
{
    // Three one-pixel frames, each inset by one and lighter than the one outside it. They cover
    // whatever lies in the outer 3 pixels, so callers fill their background first.
    g.setColour(juce::Colour(0xFF1E1E1E));
    g.drawRect(0, 0, w, h);
    g.setColour(juce::Colour(0xFF323232));
    g.drawRect(1, 1, w - 2, h - 2);
    g.setColour(juce::Colour(0xFF464646));
    g.drawRect(2, 2, w - 4, h - 4);
}

void CTULookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                  const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    g.fillAll(alert.findColour(juce::AlertWindow::backgroundColourId));

    const auto type = alert.getAlertType();
    const bool hasIconType = type != juce::MessageBoxIconType::NoIcon;
    // These values hold when an icon type is set but no icon gets drawn: the text still moves
    // right by 10, and with iconCentre at 0 the message starts at the top of its area.
    int iconSpace = 10;
    int iconCentre = 0;
    if (hasIconType && m_imageFooter.isValid())
    {
        // Only a warning has an icon of its own; the other icon types share the info picture. It
        // is loaded again on each paint, not kept in a member.
        const char* name = type == juce::MessageBoxIconType::WarningIcon ? "DialogIconWarning" : "DialogIconInfo";
        const auto icon = loadPng(m_pResource, name);
        if (icon.isValid())
        {
            g.drawImageAt(icon, 10, 10);
            iconSpace = icon.getWidth() + 10;
            // The icon's middle, measured from the top. A 48 pixel icon gives 34, so a message 20
            // high starts 24 below the top of the text area, while one 100 high would start at -16
            // and is held at 0.
            iconCentre = icon.getHeight() / 2 + 10;
        }
    }

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    g.setOpacity(1.0f);
    auto area = textArea;
    if (hasIconType)
    {
        // setLeft keeps the right edge in place, so the text area gets narrower and does not slide
        // out of the box.
        area.setLeft(area.getX() + iconSpace);
        // Centred on the icon, but a message taller than the icon starts at
        // the area's top: above it the box would cut off its title.
        area.setY(juce::jmax(textArea.getY(), textArea.getY() + iconCentre - juce::roundToInt(layout.getHeight()) / 2));
        area.setHeight(textArea.getHeight());
    }
    layout.draw(g, area.toFloat());

    drawThreeFrames(g, alert.getWidth(), alert.getHeight());
}

int CTULookAndFeel::getAlertBoxWindowFlags()
{
    // No title bar flag is included, so the edge of the box is the one drawAlertBox paints.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

juce::Typeface::Ptr CTULookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // Comes before the base class lookup in the next statement, so no typeface is looked up until
    // this returns. The caller is held up for as long as the wait lasts.
    FontManager::waitForInstalledFonts();
    return m_mixedFaces.of(font, juce::LookAndFeel_V2::getTypefaceForFont(font));
}

juce::Font CTULookAndFeel::getAlertWindowMessageFont()
{
    return FontManager::alertTitle();
}

juce::Font CTULookAndFeel::getAlertWindowFont()
{
    return FontManager::alertMessage();
}

void CTULookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar&, int w, int h, double progress,
                                     const juce::String&)
{
    g.fillAll(juce::Colour(0xFF000000));
    // An indeterminate bar (negative progress) shows an empty track.
    const bool known = progress >= 0.0;
    // Progress above 1 counts as full, both for the bar and for the percentage below.
    const double shown = known ? juce::jmin(progress, 1.0) : 0.0;
    // The bar lies inside a 3 pixel margin: at w = 106 and progress 0.5 it is 50 wide. The lower
    // limit of 0 covers widgets narrower than 6 pixels, where w - 6 is negative.
    const int barWidth = juce::jlimit(0, juce::jmax(0, w - 3), (int) ((w - 6) * shown));
    g.setColour(Tumbra::SelectedColour);
    g.fillRect(3, 3, barWidth, h - 6);
    if (!known)
        return;
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(platform::fontFamilyAlias("Helvetica"), 0.7f * (float) h, juce::Font::bold));
    g.drawText(juce::String(juce::roundToInt(shown * 100.0)) + "%", 0, (int) (0.125 * h) - 1, w, h,
               juce::Justification::centred, false);
}

void CTULookAndFeel::drawTextEditorOutline(juce::Graphics& g, int w, int h, juce::TextEditor& editor)
{
    if (!editor.isEnabled())
        return;
    // A read-only editor keeps the bevel even when it has the focus, so the highlight marks only
    // fields that accept typing.
    if (editor.hasKeyboardFocus(true) && !editor.isReadOnly())
    {
        g.setColour(editor.findColour(juce::TextEditor::focusedOutlineColourId));
        g.drawRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 2.0f, 4.0f);
        return;
    }
    g.setOpacity(1.0f);
    // A sunken bevel: rows 0..2 and the two bottom rows, side runs between.
    struct Row
    {
        // Colours of one bevel row from the outside in: outer for the first and last pixel, inner
        // for the pixels next to them, middle for the stretch between.
        juce::uint32 outer, inner, middle;
    };
    const Row top[3] = { { 0xFF626262, 0xFF6F6F6F, 0xFF727272 },
                         { 0xFF939393, 0xFFC4C4C4, 0xFFCACACA },
                         { 0xFFAEAEAE, 0xFFEDEDED, 0xFFF6F6F6 } };
    const auto drawRow = [&](int y, const Row& row) {
        pixel(g, 0, y, row.outer);
        pixel(g, w - 1, y, row.outer);
        pixel(g, 1, y, row.inner);
        pixel(g, w - 2, y, row.inner);
        run(g, 2, y, w - 4, row.middle);
    };
    for (int y = 0; y < 3; ++y)
        drawRow(y, top[y]);
    // The side runs start under the three top rows and reach one row into the bottom edge: with h
    // = 24 they cover rows 3 to 22. The drawRow calls after them repaint row 22, so the bottom
    // rows must come last.
    column(g, 0, 3, h - 4, 0xFFB4B4B4);
    column(g, w - 1, 3, h - 4, 0xFFB4B4B4);
    column(g, 1, 3, h - 4, 0xFFF5F5F5);
    column(g, w - 2, 3, h - 4, 0xFFF5F5F5);
    drawRow(h - 2, { 0xFFB3B3B3, 0xFFF4F4F4, 0xFFFDFDFD });
    drawRow(h - 1, { 0xFFACACAC, 0xFFD2D2D2, 0xFFD9D9D9 });
}

// ---------------------------------------------------------------------------
// menus

void CTULookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int w, int h)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    drawThreeFrames(g, w, h);
}

juce::Font CTULookAndFeel::getPopupMenuFont()
{
    return FontManager::menuItem();
}

void CTULookAndFeel::drawMenuBarBackground(juce::Graphics& g, int w, int h, bool, juce::MenuBarComponent&)
{
    g.fillAll(Tumbra::BackgroundColour);
    // Two lines along the bottom edge, the dark one above the light one. drawMenuBarItem keeps its
    // text clear of them by using h - 2.
    run(g, 0, h - 1, w, 0xFF585858);
    run(g, 0, h - 2, w, 0xFF282828);
}

juce::Font CTULookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return FontManager::menuBar();
}

void CTULookAndFeel::drawMenuBarItem(juce::Graphics& g, int w, int h, int itemIndex, const juce::String& text,
                                     bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& bar)
{
    auto colour = bar.findColour(juce::PopupMenu::textColourId);
    // Tested first, so a disabled bar only fades its text and shows no highlight, even under the
    // mouse or with a menu open.
    if (!bar.isEnabled())
        colour = colour.withMultipliedAlpha(0.75f);
    else if (isMouseOverItem || isMenuOpen)
    {
        g.fillAll(bar.findColour(juce::PopupMenu::highlightedBackgroundColourId));
        colour = bar.findColour(juce::PopupMenu::highlightedTextColourId);
    }
    g.setColour(colour);
    // JUCE measures an item's width with getMenuBarFont too. Taking the font from there keeps the
    // drawn text in step with the space reserved for it.
    g.setFont(getMenuBarFont(bar, itemIndex, text));
    g.drawFittedText(text, 0, 0, w, h - 2, juce::Justification::centred, 1);
}

// ---------------------------------------------------------------------------
// combo boxes

void CTULookAndFeel::drawComboBox(juce::Graphics& g, int w, int h, bool, int, int, int, int, juce::ComboBox& box)
{
    // The highlight line is always on and the button-down argument is ignored, so an open box
    // looks the same as a closed one.
    drawPlate(g, w, h, box.findColour(juce::ComboBox::buttonColourId), true);
    g.setColour(juce::Colour(0xFF4B4B4B).withAlpha(0.2f));
    g.fillRect(0, h - 1, w, 1);

    // A downward triangle 10 wide and 7 high, ending 10 pixels from the right edge and centred
    // vertically. At 100 by 24 its corners are (80, 8.5), (90, 8.5) and (85, 15.5).
    const float a = (float) (w - 20);
    const float b = (float) (h / 2) - 3.5f;
    juce::Path arrow;
    arrow.addTriangle(a, b, a + 10.0f, b, a + 5.0f, b + 7.0f);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrow);
}

juce::Font CTULookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // The application's own combo box carries its font with it; a stock one gets a font from its
    // height, 17 for a box 20 high and 18 at most.
    if (auto* own = dynamic_cast<CTUComboBox*>(&box))
        return own->m_font;
    return juce::Font(juce::jmin(0.85f * (float) box.getHeight(), 18.0f));
}

void CTULookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // Takes the box's height off the width to leave room for the arrow. A box 120 by 30 gets a
    // label from x = 7 to 95, and its arrow starts at x = 100.
    label.setBounds(7, 2, box.getWidth() - box.getHeight() - 2, box.getHeight() - 2);
    // Set on each call because a stock box's font depends on its height, and JUCE repositions the
    // text when the box is resized.
    label.setFont(getComboBoxFont(box));
    label.setColour(juce::Label::textColourId, box.findColour(juce::ComboBox::textColourId));
}

// ---------------------------------------------------------------------------
// tooltips

juce::Rectangle<int> CTULookAndFeel::getTooltipBounds(const juce::String& text, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    juce::AttributedString string;
    string.setJustification(juce::Justification::centredLeft);
    string.append(text, FontManager::defaultFont(14.0f));
    juce::TextLayout layout;
    // Text wraps at 360 pixels. The 28 and 30 added below are the margins around it, and they also
    // absorb the fractions the int casts cut off.
    layout.createLayout(string, 360.0f);
    return { screenPos.x + parentArea.getX(), screenPos.y + parentArea.getY(),
             (int) layout.getWidth() + 28, (int) layout.getHeight() + 30 };
}

void CTULookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int w, int h)
{
    g.fillAll(juce::Colour(0xFF000000));
    g.setColour(Tumbra::SelectedColour);
    g.drawRect(0, 0, w, h, 2);

    juce::AttributedString string;
    string.setJustification(juce::Justification::centred);
    string.append(text, juce::Font(14.0f, juce::Font::bold), Tumbra::SelectedColour);
    juce::TextLayout layout;
    // The text is laid out again because getTooltipBounds passes on nothing but a size. Balancing
    // evens out the line lengths, so the last line is not left with a single word. A larger font
    // or wider limit here must still fit the size worked out there.
    layout.createLayoutWithBalancedLineLengths(string, 400.0f);
    layout.draw(g, juce::Rectangle<float>(0.0f, 0.0f, (float) w, (float) h));
}

// ---------------------------------------------------------------------------
// windows

void CTULookAndFeel::positionDocumentWindowButtons(juce::DocumentWindow& window, int titleBarX, int titleBarY,
                                                   int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                   juce::Button* maximiseButton, juce::Button* closeButton,
                                                   bool positionTitleBarButtonsOnLeft)
{
    // Passed on unchanged: the buttons go where the base class puts them, although this look draws
    // no title bar behind them.
    juce::LookAndFeel_V2::positionDocumentWindowButtons(window, titleBarX, titleBarY, titleBarW, titleBarH,
                                                        minimiseButton, maximiseButton, closeButton,
                                                        positionTitleBarButtonsOnLeft);
}

// ---------------------------------------------------------------------------
// tables and meters

void CTULookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent&)
{
    g.fillAll(juce::Colour(0xFF323232));
}

void CTULookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                           const juce::String& columnName, int, int width, int height,
                                           bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    const bool sorted = forwards || backwards;
    if (sorted)
    {
        // A sorted column always has a faint tint, stronger while pressed, and hovering adds a
        // second layer on top. An unsorted column gets one tint at most, with pressed winning over
        // hovered.
        g.fillAll(juce::Colour(isMouseDown ? 0x2FFFFFFFu : 0x0FFFFFFFu));
        if (isMouseOver)
            g.fillAll(juce::Colour(0x1FFFFFFF));
    }
    else if (isMouseDown)
        g.fillAll(juce::Colour(0x2FFFFFFF));
    else if (isMouseOver)
        g.fillAll(juce::Colour(0x1FFFFFFF));

    // The limit for the arrow and the caption. Columns of 20 pixels or more keep their last pixel
    // free; narrower ones use the full width.
    int right = width >= 20 ? width - 1 : width;
    run(g, 3, height - 1, width - 6, 0xFF646464);

    if (sorted)
    {
        const float s = 0.45f * (float) height;
        // Chooses the arrow's direction by swapping its tip and its base. At height 100, forwards
        // puts the tip at 34 and the base at 68, so it points up; backwards puts the tip at 68 and
        // the base at 34.
        const float t = (forwards ? 0.33f : 0.67f) * (float) height;
        const float a0 = (float) right - 1.25f * s;
        juce::Path arrow;
        arrow.addTriangle(a0, (float) height - t + 1.0f, a0 + s / 2.0f, t + 1.0f, a0 + s, (float) height - t + 1.0f);
        g.setColour(juce::Colour(0xFF969696));
        g.fillPath(arrow);
        // Moves the limit to the arrow's left edge so the caption cannot run under it. With width
        // 100 and height 20, the arrow starts at 87.75 and the caption ends at 87.
        right = (int) a0;
    }

    // The name acts as a marker, matched without regard to case, and is never drawn as text: with
    // no icon set, the header cell shows just its background, line and arrow.
    if (columnName.equalsIgnoreCase("UseIcon"))
    {
        if (m_imageColumnIcon.isValid())
        {
            g.setOpacity(1.0f);
            g.drawImageAt(m_imageColumnIcon, 5, 6);
        }
        return;
    }
    g.setColour(Tumbra::TextColour);
    g.setFont(FontManager::listHeader());
    g.drawFittedText(columnName, 4, 2, right - 4, height, juce::Justification::centredLeft, 1);
}

void CTULookAndFeel::drawLevelMeter(juce::Graphics& g, int w, int h, float level)
{
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    g.drawRoundedRectangle(1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, 3.0f, 1.0f);

    constexpr int kBlocks = 7;
    // Rounded to whole blocks: 0.6 gives 4.2, so 4 blocks light up, and 0.95 gives 6.65, which
    // rounds to all 7.
    const int lit = juce::roundToInt(kBlocks * level);
    // The pitch of one block, of which 80 percent is painted with a tenth free on either side. At
    // w = 76 the pitch is 10 and each block is 8 wide, the first starting at x = 4.
    const float b = (float) (w - 6) / (float) kBlocks;
    for (int i = 0; i < kBlocks; ++i)
    {
        juce::Colour colour = juce::Colours::grey;
        // The last block is kept out of the blue range. It turns red only when all seven are lit,
        // and stays grey otherwise.
        if (i < kBlocks - 1 && lit > i)
            colour = juce::Colours::lightblue;
        else if (i == kBlocks - 1 && lit >= kBlocks)
            colour = juce::Colours::red.withAlpha(0.8f);
        g.setColour(colour);
        g.fillRoundedRectangle(3.0f + (float) i * b + 0.1f * b, 3.0f, 0.8f * b, (float) h - 6.0f, 0.4f * b);
    }
}
