#include "gui/player/SegmentedLevelMeter.h"

#include "app/shell/services/GuiManager.h"

#include <cmath>

namespace Tumbra
{
SegmentedLevelMeter::SegmentedLevelMeter(const juce::Image& offImage, const juce::Image& onImage, int numSegments)
    : m_offImage(offImage), m_onImage(onImage), m_iNumSegments(juce::jmax(1, numSegments))
{
    setSize(m_offImage.getWidth(), m_offImage.getHeight());
    setInterceptsMouseClicks(false, false);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
}

SegmentedLevelMeter::~SegmentedLevelMeter()
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->RemoveListener(this);
}

void SegmentedLevelMeter::setValue(double amplitude)
{
    // Silence carries no level: the bar falls on its own instead. A value
    // that is not a number is treated the same way rather than reaching the
    // clamp, which would let it through.
    if (amplitude == 0.0 || !std::isfinite(amplitude))
        return;
    double v = 10.0 * std::log10(amplitude * amplitude);
    v = juce::jlimit(kFloorDb, kCeilingDb, juce::jmax(v, m_dLevel));
    if (v >= m_dPeak)
    {
        m_dPeak = v;
        m_iPeakHold = kPeakHoldTicks;
    }
    if (v != m_dLevel)
    {
        m_dLevel = v;
        repaint();
    }
}

void SegmentedLevelMeter::reset()
{
    m_iPeakHold = 0;
    m_dLevel = kFloorDb;
    m_dPeak = kFloorDb;
    repaint();
}

void SegmentedLevelMeter::guiIdle20()
{
    if (m_iPeakHold > 0)
    {
        if (--m_iPeakHold == 0)
        {
            m_dPeak = kFloorDb;
            repaint();
        }
    }
    const double fallen = juce::jmax(kFloorDb, m_dLevel - kFallPerTickDb);
    if (fallen != m_dLevel)
    {
        m_dLevel = fallen;
        repaint();
    }
}

int SegmentedLevelMeter::litWidth(double levelDb) const
{
    const int w = m_offImage.getWidth();
    const int d = juce::jmax(1, w / m_iNumSegments);
    const int e = static_cast<int>(w * ((levelDb - kFloorDb) / -kFloorDb + 0.01));
    const int r = e % d;
    int s = e - r;
    if (r > d / 2)
        s += d;
    if (levelDb < 0.0 && s == (m_iNumSegments - 1) * d)
        s = (m_iNumSegments - 2) * d;
    return s;
}

void SegmentedLevelMeter::paint(juce::Graphics& g)
{
    g.drawImageAt(m_offImage, 0, 0);
    const int h = m_onImage.getHeight();
    const int s = juce::jmin(litWidth(m_dLevel), m_onImage.getWidth());
    if (s > 0)
        g.drawImage(m_onImage, 0, 0, s, h, 0, 0, s, h);
    if (m_iPeakHold > 0)
    {
        // The marker is one segment starting where the peak's bar ends, so a
        // bar standing at its peak shows the marker just past its end, and a
        // peak that fills the whole bar has no room left for one.
        const int d = juce::jmax(1, m_offImage.getWidth() / m_iNumSegments);
        const int p = litWidth(m_dPeak);
        if (p >= 1 && p < m_onImage.getWidth())
            g.drawImage(m_onImage, p, 0, d, h, p, 0, d, h);
    }
}
} // namespace Tumbra
