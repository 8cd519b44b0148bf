#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra
{
// The panel over the main pane with the product name, the version and the
// credit lines. It is modal while it exists and switches the menu bar off for
// its whole life. Return, Escape, Space or a click anywhere on it, also on
// its texts, closes it through the GUI manager.
class AboutView : public juce::Component
{
public:
    AboutView();
    ~AboutView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // The texts, fixed in the program and not localised.
    static juce::String titleText();
    static juce::String creditsText();
    static juce::String encoderText();

private:
    void takeFocus();

    juce::Label m_titleLabel;
    juce::Label m_creditsLabel;
    juce::Label m_encoderLabel;
    juce::Image m_backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutView)
};
} // namespace Tumbra
