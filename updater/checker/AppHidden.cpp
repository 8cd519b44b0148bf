#include "updater/checker/AppHidden.h"

#include "foundation/GRVPath.h"

const juce::String CAppHidden::getApplicationName()
{
    return "Norb Software Update";
}

const juce::String CAppHidden::getApplicationVersion()
{
    return "1.0.0";
}

void CAppHidden::initialise(const juce::String& commandLine)
{
    // The main application passes the product word and the mode; anything
    // else ends the program at once.
    const auto words = CGRVStringAssistance::split(commandLine.trim(), " ");
    juce::ignoreUnused(words);
    quit();
}

void CAppHidden::shutdown()
{
}

START_JUCE_APPLICATION(CAppHidden)
