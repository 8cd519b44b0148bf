#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The updater window's application object.
class CApp : public juce::JUCEApplication
{
public:
    CApp() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
};
