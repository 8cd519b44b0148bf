#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The part of every hint-bearing control that the one tooltip window asks:
// whether its hint may show, whether it shows at once, where relative to the
// control, and whether the control holds it up for a number of ticks while
// the mouse is elsewhere.
class TooltipCustomizer
{
public:
    virtual ~TooltipCustomizer() = default;

    virtual void SetTooltipOffset(int x, int y);
    // Adds the offset to x and y.
    virtual void GetTooltipOffset(int& x, int& y);
    // Switching off also ends a forced hint.
    virtual void SetTooltipVisible(bool visible);
    virtual bool IsTooltipVisible() { return m_bTooltipVisible; }
    // Holds the hint up at the control for that many tooltip ticks, even
    // when the mouse is elsewhere.
    virtual void ShowTooltipForciblyIfNotUnuderMouseComp(int ticks);
    // Shows the hint without the delay (while the control is dragged).
    virtual void ShowTooltipForciblyIfInterval(bool forced) { m_bShownForciblyIfInterval = forced; }
    virtual bool IsTooltipShownForciblyIfInterval() { return m_bShownForciblyIfInterval; }
    // Counts a forced hint down; false once it has run out.
    virtual bool DecreaseCounter();
    virtual juce::Component* GetComponentForTooltip() = 0;

    // Refreshes a showing hint at once instead of at the next tick.
    void UpdateTooltipWithoutTimer(const juce::String& text);

    bool isShowDelayed() const noexcept { return m_bShowDelayed; }
    void setShowDelayed(bool delayed) noexcept { m_bShowDelayed = delayed; }
    bool isRepositionWhileShown() const noexcept { return m_bRepositionWhileShown; }
    void setRepositionWhileShown(bool reposition) noexcept { m_bRepositionWhileShown = reposition; }
    int getForcedCount() const noexcept { return m_iForcedCount; }

private:
    int m_iOffsetX = 0;
    int m_iOffsetY = 0;
    int m_iForcedCount = -1;
    bool m_bTooltipVisible = true;
    bool m_bShowDelayed = true;
    bool m_bRepositionWhileShown = false;
    bool m_bShownForciblyIfInterval = false;
};

// A control's hint text heads its tooltip: the hint, a line break, the
// tooltip text; either alone when the other is empty.
namespace Tumbra
{
juce::String joinHintAndTooltip(const juce::String& hint, const juce::String& tooltip);
} // namespace Tumbra
