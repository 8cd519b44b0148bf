#include "updater/window/App.h"

const juce::String CApp::getApplicationName()
{
    return "Norb Software Update";
}

const juce::String CApp::getApplicationVersion()
{
    return "1.0.0";
}

bool CApp::moreThanOneInstanceAllowed()
{
    return false;
}

void CApp::initialise(const juce::String&)
{
    // The window opens once the update feed has been read; until then there
    // is nothing to show.
    quit();
}

void CApp::shutdown()
{
}

START_JUCE_APPLICATION(CApp)
