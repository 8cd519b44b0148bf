#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The application object of the main program.
class CTUApp : public juce::JUCEApplication
{
public:
    CTUApp() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;

private:
    std::unique_ptr<juce::DocumentWindow> m_pMainWindow;
};
