#pragma once

#include "gui/toolkit/Palette.h"
#include "platform/MixedTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CGRVResource;

// The application's skin: a dark theme (charcoal background, light grey
// text, one orange accent) for every stock widget the framework draws on the
// application's behalf. Stock frames are drawn pixel by pixel with fixed grey
// values to imitate a bevel. What is not overridden keeps the base look.
//
// Built once at start-up, after the resource service and before any window;
// the application makes it the default look. It holds no state that changes
// after construction except the table-header column icon an owner may set.
// Message thread only.
class CTULookAndFeel : public juce::LookAndFeel_V2
{
public:
    // The nine-slice button pieces, three plate heights (20, 28, 40 px) of
    // twelve pieces each: back left, middle, right, then normal, mouse-over
    // and mouse-down faces, left, middle, right.
    static constexpr int kNumSlices = 12;
    static constexpr int kNumPlates = 3;
    static const char* const sm_asImageButtonCombinations[kNumSlices * kNumPlates];

    CTULookAndFeel();
    ~CTULookAndFeel() override;

    // --- scroll bars
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    juce::ImageEffectFilter* getScrollbarEffect() override { return nullptr; }

    // --- buttons
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    // The toggle strip shows the state; there is no tick box.
    void drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool,
                     bool) override
    {
    }

    // --- alert boxes
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    // Every face comes mixed with the faces of the other scripts, which draw
    // the characters it lacks, and the Japanese face also with the Latin one
    // for its Latin runs (MixedTypeface).
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                         const juce::String& textToShow) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // --- menus
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem(juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent&) override;

    // --- combo boxes
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;

    // --- sliders
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;

    // --- tooltips
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;

    // --- windows
    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    // Document windows under this look have no drawn title bar.
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                    const juce::Image*, bool) override
    {
    }
    void positionDocumentWindowButtons(juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                       int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                       juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    // --- tables and meters
    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn(juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                               int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                               int columnFlags) override;
    void drawLevelMeter(juce::Graphics&, int width, int height, float level) override;

    // --- tree views: the framework's form, drawn by the triangle below
    void drawTreeviewPlusMinusBox(juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                  bool isOpen, bool isMouseOver) override;

    // --- operations of this look
    virtual juce::Font getFontForTextButton(juce::TextButton&);
    // A white triangle pointing right when isPlus (closed), down otherwise.
    virtual void drawTreeviewPlusMinusBox(juce::Graphics&, int x, int y, int w, int h, bool isPlus);

    static void drawShinyButtonShape(juce::Graphics&, float x, float y, float w, float h, float maxCornerSize,
                                     const juce::Colour& baseColour, float strokeWidth, bool flatOnLeft,
                                     bool flatOnRight, bool flatOnTop, bool flatOnBottom);
    // direction in clockwise quarter turns: 0 and 4 up, 1 right, 2 down, 3 left.
    static void drawGlassPointer(juce::Graphics&, float x, float y, float diameter, const juce::Colour&,
                                 float outlineThickness, int direction);
    static void drawGlassSphere(juce::Graphics&, float x, float y, float diameter, const juce::Colour&,
                                float outlineThickness);

    // The icon a column named "UseIcon" shows in the table header.
    void setColumnIcon(const juce::Image& icon) { m_imageColumnIcon = icon; }
    const juce::Image& getToggleStrip() const noexcept { return m_imageToggle; }
    const juce::Image& getFooterBackground() const noexcept { return m_imageFooter; }
    // Piece k (0..11) of plate p (0: 20 px, 1: 28 px, 2: 40 px).
    const juce::Image& getSliceImage(int slice, int plate) const { return m_aSlices[(size_t) slice][(size_t) plate]; }
    const Tumbra::ControlColourSet& getControlColourSet(int index) const { return *m_apColourSets[index]; }

private:
    void drawPlate(juce::Graphics&, int width, int height, juce::Colour fill, bool highlightRow);
    static void drawThreeFrames(juce::Graphics&, int width, int height);

    CGRVResource* m_pResource = nullptr;
    platform::MixedFaces m_mixedFaces;
    juce::Image m_imageSpare1;
    juce::Image m_imageSpare2;
    juce::Image m_imageToggle;
    juce::Image m_imageFooter;
    juce::Image m_imageColumnIcon;
    std::array<std::array<juce::Image, kNumPlates>, kNumSlices> m_aSlices;
    juce::OwnedArray<Tumbra::ControlColourSet> m_apColourSets;

    JUCE_DECLARE_NON_COPYABLE(CTULookAndFeel)
};
