#include "app/shell/TUApp.h"

namespace
{
class MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow(const juce::String& title)
        : juce::DocumentWindow(title, juce::Colours::black, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar(true);
        setResizable(true, true);
        centreWithSize(1024, 768);
        setVisible(true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};
} // namespace

const juce::String CTUApp::getApplicationName()
{
    return "Tumbra";
}

const juce::String CTUApp::getApplicationVersion()
{
    return "3.05.0";
}

bool CTUApp::moreThanOneInstanceAllowed()
{
    return false;
}

void CTUApp::initialise(const juce::String&)
{
    m_pMainWindow = std::make_unique<MainWindow>(getApplicationName());
}

void CTUApp::shutdown()
{
    m_pMainWindow.reset();
}

void CTUApp::systemRequestedQuit()
{
    quit();
}

void CTUApp::anotherInstanceStarted(const juce::String&)
{
}

START_JUCE_APPLICATION(CTUApp)
