// The preferences window's pictures: the header behind the tabs, the tabs'
// strips (normal, mouse over, pressed side by side), the online page's status
// background and its check mark, which is compiled into the program.
#include "resources/tools/artwork/ArtworkSpec.h"

namespace artwork
{
void addPreferencesImages(ImageList& images)
{
    // Stretched to the view's width, as high as the tabs.
    images.push_back(image("BackgroundPreferencesHeader", Kind::Tile, 620, 69, 0xFF2E2E2E));
    // Drawn 10 pixels from the tab's top, above its 30-pixel caption.
    images.push_back(strip("PrefsTabButtonGeneral", 36, 28, 1, "GEN"));
    images.push_back(strip("PrefsTabButtonHardware", 36, 28, 1, "I/O"));
    images.push_back(strip("PrefsTabButtonRec", 36, 28, 1, "REC", 0xFF6A3030));
    images.push_back(strip("PrefsTabButtonNetwork", 36, 28, 1, "NET", 0xFF30506A));
    // Behind the account's status line on the online page.
    images.push_back(image("BackgroundLoginStatus", Kind::Tile, 376, 34, 0xFFD8D8D8));
}

juce::Image checkMark()
{
    juce::Image mark(juce::Image::ARGB, 21, 21, true, juce::SoftwareImageType());
    juce::Graphics g(mark);
    g.setColour(juce::Colour(0xFF2E9E3E));
    g.fillEllipse(0.5f, 0.5f, 20.0f, 20.0f);
    juce::Path tick;
    tick.startNewSubPath(5.5f, 11.0f);
    tick.lineTo(9.0f, 14.5f);
    tick.lineTo(15.5f, 7.0f);
    g.setColour(juce::Colours::white);
    g.strokePath(tick, juce::PathStrokeType(2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return mark;
}
} // namespace artwork
