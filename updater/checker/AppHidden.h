#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The background update checker's application object. It shows nothing: it
// reads its two words (the product word and the mode), looks at the update
// feed unless the mode is "verbose", starts the updater window when there is
// something newer (always in verbose mode) and quits as soon as initialise
// returns. Several checkers may run at once.
class CAppHidden : public juce::JUCEApplication
{
public:
    CAppHidden() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;

    // Starts the updater window that lies next to this program's bundle with
    // the product word and "verbose".
    static void openGUIApp(const juce::String& product);

    // "<bundle>/../../../../Norb Software Update.app/Contents/MacOS/Norb Software Update"
    static juce::File updaterWindowExecutable();
};
