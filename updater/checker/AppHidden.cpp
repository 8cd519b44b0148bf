#include "updater/checker/AppHidden.h"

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
    // Nothing is checked yet: the program ends at once, whatever it is given.
    juce::ignoreUnused(commandLine);
    quit();
}

void CAppHidden::shutdown()
{
}

START_JUCE_APPLICATION(CAppHidden)
