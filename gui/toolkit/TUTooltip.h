#pragma once

#include "app/shell/services/GuiManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GuiManager;
class TooltipCustomizer;

// The application's one hint window, in place of the framework's. It polls
// the mouse every 15 ms, shows the hint of the control under it after about
// 0.9 s (at once for a control being dragged), puts the box at the control's
// lower right corner, kept on screen, and serves hints a control holds up
// while the mouse is elsewhere. Hints show only while the user has them on
// and the main window or the preferences window is active.
//
// Message thread only.
class Tooltip : public juce::Component, public GuiManagerListener, private juce::Timer
{
public:
    static constexpr int kTickMs = 15;
    static constexpr int kDelayTicks = 60;

    // The delay argument is not used: the delay is fixed. Without a parent
    // the window is a temporary desktop window of its own.
    Tooltip(juce::Component* parent, int delay);
    ~Tooltip() override;

    void setMainWindow(juce::Component* window) { m_pMainWindow = window; }
    void setPreferencesWindows(juce::Component* window) { m_pPreferencesWindow = window; }
    void tooltipOnOffChanged() override;
    void paint(juce::Graphics&) override;

    void show(juce::Component* component);
    void hide(juce::Component* component);
    void UpdateTextWithoutTimer(const juce::String& text);
    // A control that drives the hint without being under the mouse.
    void setForcedComponent(juce::Component* component) { m_pForced = component; }
    juce::Component* getForcedComponent() const { return m_pForced.getComponent(); }

    // One poll, as the timer runs it.
    void tick();

    const juce::String& getText() const noexcept { return m_sText; }
    bool isWaiting() const noexcept { return m_bWaiting; }

    // The hint of a control: its tooltip text; empty for a component that is
    // not a tooltip client.
    static juce::String hintOf(juce::Component* component);

protected:
    // What the tick reads of the desktop; tests give their own.
    virtual juce::Component* componentUnderMouse();
    virtual bool applicationIsActive();
    virtual juce::Rectangle<int> combinedDisplayArea();

private:
    void timerCallback() override { tick(); }
    void reset();
    void showFor(juce::Component* component);

    juce::Component::SafePointer<juce::Component> m_pMainWindow;
    juce::Component::SafePointer<juce::Component> m_pPreferencesWindow;
    GuiManager* m_pGuiManager = nullptr;
    juce::Component::SafePointer<juce::Component> m_pForced;
    juce::Component::SafePointer<juce::Component> m_pLastUnderMouse;
    juce::String m_sText;
    juce::String m_sLastShownText;
    juce::Point<int> m_lastOffset { -1, -1 };
    int m_iDelay = 0;
    bool m_bWaiting = false;
    bool m_bEnabled = true;
};

// What the toolkit reaches of the application object: the one tooltip window
// and the two windows hints show over. The application fills it at start-up;
// each may stay null.
namespace Tumbra
{
struct ToolkitNeighbours
{
    inline static Tooltip* tooltip = nullptr;
    inline static juce::Component* mainWindow = nullptr;
    inline static juce::Component* preferencesWindow = nullptr;
};
} // namespace Tumbra
