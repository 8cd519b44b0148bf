#pragma once

#include "app/shell/services/GuiManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra
{
// A bar of equal segments showing a level in decibels from -40 to 10: it
// rises at once with each value it is given, falls 0.4 dB on every 20 ms
// tick and lights one segment just past the highest recent level's bar for
// two seconds after that level was last reached.
class SegmentedLevelMeter : public juce::Component, public GuiManagerListener
{
public:
    static constexpr double kFloorDb = -40.0;
    static constexpr double kCeilingDb = 10.0;
    static constexpr double kFallPerTickDb = 0.4;
    static constexpr int kPeakHoldTicks = 100;

    // Both pictures show the whole bar, dark and lit; the meter takes the
    // dark one's size.
    SegmentedLevelMeter(const juce::Image& offImage, const juce::Image& onImage, int numSegments);
    ~SegmentedLevelMeter() override;

    // A linear amplitude; 0 leaves the level as it is.
    void setValue(double amplitude);
    void reset();

    double getLevel() const noexcept { return m_dLevel; }
    double getPeak() const noexcept { return m_dPeak; }
    int getPeakHoldTicks() const noexcept { return m_iPeakHold; }
    // The lit width of the bar for a level in dB: whole segments only, and
    // the last but one segment lights only with the last.
    int litWidth(double levelDb) const;

    void guiIdle20() override;
    void paint(juce::Graphics&) override;

private:
    juce::Image m_offImage;
    juce::Image m_onImage;
    int m_iNumSegments;
    double m_dLevel = kFloorDb;
    double m_dPeak = kFloorDb;
    int m_iPeakHold = 0;

    JUCE_DECLARE_NON_COPYABLE(SegmentedLevelMeter)
};
} // namespace Tumbra
