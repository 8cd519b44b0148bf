/*
 * Runs the hint window as a small state machine: a timer calls tick(), which looks at the control
 * under the mouse and decides whether to wait, show or hide. A forced control comes first, until
 * its count runs out or another control with a hint gets under the mouse. m_sText holds the text
 * wanted now and m_sLastShownText the text on screen, so an unchanged hint is not laid out again
 * at each tick. reset() clears both along with the delay, and each path that takes the window down
 * goes through it.
 */
#include "gui/toolkit/TUTooltip.h"

#include "app/shell/services/GuiManager.h"
#include "gui/toolkit/TooltipCustomizer.h"

namespace
{
TooltipCustomizer* customizerOf(juce::Component* component)
{
    // A cross-cast, since TooltipCustomizer is a separate base beside juce::Component. Null in
    // gives null out, so callers test only the result.
    return dynamic_cast<TooltipCustomizer*>(component);
}

bool isActive(juce::Component* window)
{
    if (window == nullptr)
        return false;
    // A top-level window knows whether it is active; any other component is judged by the focus of
    // its native window, which it lacks while off the desktop.
    if (auto* top = dynamic_cast<juce::TopLevelWindow*>(window))
        return top->isActiveWindow();
    auto* peer = window->getPeer();
    return peer != nullptr && peer->isFocused();
}
} // namespace

Tooltip::Tooltip(juce::Component* parent, int /*delay*/) : juce::Component("TUTooltip")
{
    setAlwaysOnTop(true);
    setOpaque(true);
    // addChildComponent leaves the window hidden; show() makes it visible once it has a text and a
    // size.
    if (parent != nullptr)
        parent->addChildComponent(this);
    else
    {
        setSize(1, 1);
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow
                     | juce::ComponentPeer::windowIgnoresKeyPresses);
    }
    // Copied once: a later change of the neighbours reaches this window only through its setters.
    m_pMainWindow = Tumbra::ToolkitNeighbours::mainWindow;
    m_pPreferencesWindow = Tumbra::ToolkitNeighbours::preferencesWindow;
    m_pGuiManager = GuiManager::sm_pInstance;
    if (m_pGuiManager != nullptr)
    {
        m_bEnabled = m_pGuiManager->IsTooltipEnabled();
        m_pGuiManager->AddListener(this);
    }
    startTimer(kTickMs);
}

Tooltip::~Tooltip()
{
    stopTimer();
    // The manager may be gone or replaced by now, so the stored pointer is used only while it is
    // still the current instance.
    if (m_pGuiManager != nullptr && GuiManager::sm_pInstance == m_pGuiManager)
        m_pGuiManager->RemoveListener(this);
    if (Tumbra::ToolkitNeighbours::tooltip == this)
        Tumbra::ToolkitNeighbours::tooltip = nullptr;
}

void Tooltip::tooltipOnOffChanged()
{
    if (m_pGuiManager != nullptr)
        m_bEnabled = m_pGuiManager->IsTooltipEnabled();
}

void Tooltip::paint(juce::Graphics& g)
{
    getLookAndFeel().drawTooltip(g, m_sText, getWidth(), getHeight());
}

juce::String Tooltip::hintOf(juce::Component* component)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*>(component))
        return client->getTooltip();
    return {};
}

juce::Component* Tooltip::componentUnderMouse()
{
    return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
}

bool Tooltip::applicationIsActive()
{
    return isActive(m_pMainWindow.getComponent()) || isActive(m_pPreferencesWindow.getComponent());
}

juce::Rectangle<int> Tooltip::combinedDisplayArea()
{
    // The sums of the user areas' sizes: the displays side by side.
    int width = 0;
    int height = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        width += display.userArea.getWidth();
        height += display.userArea.getHeight();
    }
    return { 0, 0, width, height };
}

void Tooltip::reset()
{
    // Forgetting the last shown text makes the same hint count as new, so it can show again after
    // a hide.
    m_pForced = nullptr;
    m_sText.clear();
    m_sLastShownText.clear();
    m_bWaiting = false;
    m_iDelay = 0;
    m_lastOffset = { -1, -1 };
}

void Tooltip::tick()
{
    if (!m_bEnabled || !applicationIsActive())
    {
        if (isVisible())
        {
            reset();
            setVisible(false);
        }
        return;
    }

    auto* under = componentUnderMouse();

    if (auto* forced = m_pForced.getComponent())
    {
        // Another control with a hint of its own ends the forced one. This tick only lets go; the
        // next one handles the control under the mouse.
        if (under != nullptr && under != forced && dynamic_cast<juce::TooltipClient*>(under) != nullptr
            && hintOf(under).isNotEmpty())
        {
            m_pForced = nullptr;
            return;
        }
        auto* customizer = customizerOf(forced);
        if (customizer == nullptr || dynamic_cast<juce::TooltipClient*>(forced) == nullptr)
            return;
        // Each tick uses up one count: 100 ticks hold the hint for about 1.5 s. The text is read
        // again each time, so a changed value appears at once.
        if (customizer->DecreaseCounter())
        {
            m_sText = hintOf(forced);
            if (m_sText != m_sLastShownText && m_sText.isNotEmpty())
                show(forced);
        }
        else
        {
            hide(forced);
            // A hint that ran out while hidden must not keep the window in
            // forced mode.
            m_pForced = nullptr;
        }
        return;
    }

    // Must come before m_pLastUnderMouse is updated, because hide() compares against it to find
    // the control whose undelayed showing ends.
    if (under != m_pLastUnderMouse.getComponent())
        hide(m_pLastUnderMouse.getComponent());
    m_pLastUnderMouse = under;
    if (under == nullptr)
    {
        if (isVisible())
        {
            reset();
            setVisible(false);
        }
        return;
    }

    auto* customizer = customizerOf(under);
    if (under->isCurrentlyBlockedByAnotherModalComponent() || dynamic_cast<juce::TooltipClient*>(under) == nullptr
        || customizer == nullptr || !customizer->IsTooltipVisible())
    {
        hide(under);
        return;
    }

    // The first tick sets the delay to 60, the next 59 return, and the one after brings it to 0
    // and goes on. It then stays 0 with m_bWaiting set, so later ticks pass straight through until
    // reset().
    if (!customizer->IsTooltipShownForciblyIfInterval() && customizer->isShowDelayed())
    {
        if (!m_bWaiting)
        {
            m_iDelay = kDelayTicks;
            m_bWaiting = true;
            return;
        }
        if (m_iDelay > 0 && --m_iDelay > 0)
            return;
    }

    m_sText = hintOf(under);
    if (m_sText.isEmpty())
    {
        hide(under);
        return;
    }
    juce::Point<int> offset;
    customizer->GetTooltipOffset(offset.x, offset.y);
    // A changed offset counts like a changed text, so a control that moves its hint gets it shown
    // again with the same words.
    if (m_sText != m_sLastShownText || offset != m_lastOffset)
        show(under);
    m_lastOffset = offset;
}

void Tooltip::show(juce::Component* component)
{
    if (component == nullptr)
        return;
    if (auto* customizer = customizerOf(component))
    {
        // Only the size of this answer is used, hence the empty point and area; the position is
        // worked out below.
        const auto size = getLookAndFeel().getTooltipBounds(m_sText, {}, {});
        auto bounds = getBounds();
        // A hint already on screen keeps its place and only changes size, unless its control asks
        // to be followed.
        if (!isVisible() || customizer->isRepositionWhileShown())
        {
            const auto screen = component->getScreenBounds();
            int x = screen.getRight();
            int y = screen.getBottom();
            customizer->GetTooltipOffset(x, y);
            const auto area = combinedDisplayArea();
            // Leaves 5 pixels at the right: with x 1900, width 100 and area 1920, x becomes 1815
            // and the box ends at 1915.
            if (x + size.getWidth() > area.getWidth())
                x -= x + size.getWidth() - area.getWidth() + 5;
            // Too low, the box goes above the control instead, its bottom edge on the control's
            // top edge.
            if (y + size.getHeight() > area.getHeight())
                y = screen.getY() - size.getHeight();
            bounds.setPosition(x, y);
        }
        bounds.setSize(size.getWidth(), size.getHeight());
        setBounds(bounds);
    }
    if (!isVisible())
        setVisible(true);
    // False keeps the keyboard focus where it is.
    toFront(false);
    repaint();
    m_sLastShownText = m_sText;
}

void Tooltip::hide(juce::Component* component)
{
    if (!isVisible())
        return;
    if (component != nullptr && component == m_pLastUnderMouse.getComponent())
        if (auto* customizer = customizerOf(component))
            customizer->ShowTooltipForciblyIfInterval(false);
    reset();
    setVisible(false);
}

void Tooltip::UpdateTextWithoutTimer(const juce::String&)
{
    // The argument is not used: the control under the mouse is asked for its current hint, and a
    // hidden window stays hidden.
    if (!isVisible())
        return;
    auto* under = componentUnderMouse();
    if (dynamic_cast<juce::TooltipClient*>(under) == nullptr)
        return;
    m_sText = hintOf(under);
    show(under);
}
