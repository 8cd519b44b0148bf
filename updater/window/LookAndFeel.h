#pragma once

#include "platform/MixedTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The updater window's skin: buttons, tick boxes, table header, text-box
// frames and alert boxes drawn from bundle images ("<name>.png" in the
// resources). The resource store must exist before it is made. A missing
// image stays in the list as a null image and is skipped when drawn.
class CLookAndFeel : public juce::LookAndFeel_V2
{
public:
    CLookAndFeel();
    ~CLookAndFeel() override;

    enum ImageIndex
    {
        kBackground = 0,
        kToggleButton = 1,
        kSmallBackLeft = 2, // the small set's back plate, then its normal, mouse-over and pressed faces
        kSmallNormalLeft = 5,
        kSmallOverLeft = 8,
        kSmallDownLeft = 11,
        kLargeSetOffset = 12, // the large set is the small set's index plus this
        kLogo = 26,
        kImageCount = 27
    };

    // The names of the images, in the order of ImageIndex; a name with a
    // size suffix "_WxH" gives the image's width and height.
    static const char* const m_sImageNames[kImageCount];

    const juce::Image& image(int index) const { return m_images.getReference(index); }

    // While on, every alert window made here stays above other windows.
    void setAlertsOnTop(bool onTop) noexcept { m_bAlertsOnTop = onTop; }
    bool areAlertsOnTop() const noexcept { return m_bAlertsOnTop; }

    // Whether a button of the height takes the large image set.
    bool usesLargeButtonSet(int height) const;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool mouseOver, bool buttonDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool mouseOver, bool buttonDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool mouseOver, bool buttonDown) override;
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn(juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                               int columnId, int width, int height, bool mouseOver, bool mouseDown,
                               int columnFlags) override;

    // Package names and their notes come from the update service in any
    // script: every face comes mixed with the faces of the other scripts,
    // which draw the characters it lacks, as in the application.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    // The updater pane's background: dark grey with the logo at (10, 20).
    virtual void drawPaneBackground(juce::Graphics&, int width, int height);

private:
    // Left cap, right cap and 1-pixel middle of a button strip from image
    // index first: caps in their own width, the middle repeated between them.
    void drawStrip(juce::Graphics&, int first, int x, int y, int width, int height) const;

    juce::Array<juce::Image> m_images;
    bool m_bAlertsOnTop = false;
    platform::MixedFaces m_mixedFaces;
};
