/*
 * Holds each control's hint settings and the count of its forced hint, which the tooltip window
 * reads as it polls. Calls towards the window go through the shared pointer and do nothing while
 * that is null.
 */
#include "gui/toolkit/TooltipCustomizer.h"

#include "gui/toolkit/TUTooltip.h"

void TooltipCustomizer::SetTooltipOffset(int x, int y)
{
    m_iOffsetX = x;
    m_iOffsetY = y;
}

void TooltipCustomizer::GetTooltipOffset(int& x, int& y)
{
    x += m_iOffsetX;
    y += m_iOffsetY;
}

void TooltipCustomizer::SetTooltipVisible(bool visible)
{
    if (visible == m_bTooltipVisible)
        return;
    m_bTooltipVisible = visible;
    // With the count at -1, DecreaseCounter() answers false and the window drops the forced hint
    // at its next tick.
    if (!visible)
        m_iForcedCount = -1;
}

void TooltipCustomizer::ShowTooltipForciblyIfNotUnuderMouseComp(int ticks)
{
    m_iForcedCount = ticks;
    SetTooltipVisible(true);
    if (auto* tooltip = Tumbra::ToolkitNeighbours::tooltip)
        tooltip->setForcedComponent(GetComponentForTooltip());
}

bool TooltipCustomizer::DecreaseCounter()
{
    // A count of 3 answers true three times, then false.
    if (m_iForcedCount <= 0)
        return false;
    --m_iForcedCount;
    return true;
}

void TooltipCustomizer::UpdateTooltipWithoutTimer(const juce::String& text)
{
    if (auto* tooltip = Tumbra::ToolkitNeighbours::tooltip)
        tooltip->UpdateTextWithoutTimer(text);
}

juce::String Tumbra::joinHintAndTooltip(const juce::String& hint, const juce::String& tooltip)
{
    if (hint.isEmpty())
        return tooltip;
    if (tooltip.isEmpty())
        return hint;
    return hint + "\n" + tooltip;
}
