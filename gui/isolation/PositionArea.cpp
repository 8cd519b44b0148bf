/*
 * Holds the zone flags, bounds and overlap as stored parameters and works out the bands from them
 * at each painting, so no rectangle is kept that could fall out of step.
 */
#include "gui/isolation/PositionArea.h"

#include <cmath>

namespace
{
constexpr IParameter::ParameterDescription kDescriptions[PositionArea::kNumIndices] = {
    { "Left", 0, 1, 1 },       { "Center", 0, 1, 0 },     { "Right", 0, 1, 1 },      { "Overwrap", 0, 500, 30 },
    { "MinL", 0, 1000, 110 },  { "MaxL", 0, 1000, 330 },  { "MinR", 0, 1000, 440 },  { "MaxR", 0, 1000, 660 },
};

int whole(double value)
{
    // Casting NaN or an out-of-range double to int is undefined, so both are dealt with first; the
    // limit of a million also keeps the sums in paint within int.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::fmax(-1.0e6, std::fmin(1.0e6, value)));
}
} // namespace

PositionArea::PositionArea()
{
    setName("PositionArea");
    m_parameters.addParameterDescriptions(kDescriptions, kNumIndices);
    setSize(770, 330);
}

PositionArea::~PositionArea() = default;

void PositionArea::setParameter(int index, double& value)
{
    m_parameters.setParameter(index, value);
    if (index >= kLeft && index <= kRight)
        repaint();
}

void PositionArea::paint(juce::Graphics& g)
{
    const auto p = [this](int index) { return whole(m_parameters.getParameter(index)); };
    const int h = getHeight();
    const int o = p(kOverwrap);
    const int minL = p(kMinL), maxL = p(kMaxL), minR = p(kMinR), maxR = p(kMaxR);
    g.setColour(juce::Colour(kTint));
    // A band whose end lies before its start has no width and fills nothing.
    if (p(kLeft) == 1)
        g.fillRect(minL - o, 0, (maxL - minL) + 2 * o, h);
    // With the default bounds this band starts at 330 - 30 = 300 and is 110 + 60 = 170 wide. It
    // shares 300 to 360 with the left band, and where both are lit the tint is laid twice.
    if (p(kCenter) == 1)
        g.fillRect(maxL - o, 0, (minR - maxL) + 2 * o, h);
    if (p(kRight) == 1)
        g.fillRect(minR - o, 0, (maxR - minR) + 2 * o, h);
}
