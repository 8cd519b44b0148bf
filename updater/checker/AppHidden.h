#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The background update checker's application object. It shows nothing and
// quits as soon as initialise has done its work.
class CAppHidden : public juce::JUCEApplication
{
public:
    CAppHidden() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
};
