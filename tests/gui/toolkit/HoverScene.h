#pragma once

#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUTooltip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace toolkittest
{
// Moves the real pointer (xdotool); false when it cannot.
inline bool movePointerTo(juce::Point<int> screen)
{
    juce::ChildProcess xdotool;
    if (!xdotool.start(juce::StringArray { "xdotool", "mousemove", "--sync", juce::String(screen.x),
                                           juce::String(screen.y) }))
        return false;
    return xdotool.waitForProcessToFinish(5000);
}

// A main window on the display holding one control, with the application's
// tooltip window; hover() moves the real pointer onto the control and waits
// for the hint window. Needs a window manager for the active window.
class HoverScene
{
public:
    explicit HoverScene(juce::Component& control, juce::Point<int> windowPosition = { 40, 40 })
        : window("Tumbra", Tumbra::BackgroundColour, 0)
    {
        window.setUsingNativeTitleBar(true);
        auto* content = new juce::Component();
        content->setSize(420, 240);
        content->addAndMakeVisible(control);
        window.setContentOwned(content, true);
        window.setTopLeftPosition(windowPosition.x, windowPosition.y);
        window.setVisible(true);
        window.toFront(true);
        Tumbra::ToolkitNeighbours::mainWindow = &window;
        tooltip = std::make_unique<Tooltip>(nullptr, 0);
        Tumbra::ToolkitNeighbours::tooltip = tooltip.get();
        pump(500);
        m_pControl = &control;
    }

    ~HoverScene()
    {
        Tumbra::ToolkitNeighbours::tooltip = nullptr;
        Tumbra::ToolkitNeighbours::mainWindow = nullptr;
    }

    // True once the hint window is up.
    bool hover()
    {
        if (!movePointerTo(m_pControl->getScreenBounds().getCentre()))
            return false;
        for (int i = 0; i < 40 && !tooltip->isVisible(); ++i)
            pump(50);
        return tooltip->isVisible();
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    juce::DocumentWindow window;
    std::unique_ptr<Tooltip> tooltip;

private:
    juce::Component* m_pControl = nullptr;
};
} // namespace toolkittest
