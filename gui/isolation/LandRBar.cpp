/*
 * Holds two horizontal positions with their ranges and paints a bracket between them. Writes go
 * through setParameter, which keeps the current numbers in the store and the live bounds in
 * m_descriptions; paint reads the store alone.
 */
#include "gui/isolation/LandRBar.h"

namespace
{
constexpr std::array<IParameter::ParameterDescription, LandRBar::kNumIndices> kDescriptions = { {
    { "ValueL", 0, 770, 185 },
    { "MinValueL", 0, 770, 0 },
    { "MaxValueL", 0, 770, 770 },
    { "ValueR", 0, 770, 585 },
    { "MinValueR", 0, 770, 0 },
    { "MaxValueR", 0, 770, 770 },
} };
} // namespace

LandRBar::LandRBar() : m_descriptions(kDescriptions)
{
    setName("LandRBar");
    m_parameters.addParameterDescriptions(kDescriptions.data(), kDescriptions.size());
    setSize(770, 40);
}

LandRBar::~LandRBar() = default;

void LandRBar::setParameter(int index, double& value)
{
    // Stored before the switch because the range cases read both limits back from the store. A
    // position is stored again after limiting: with range 0..770, a write of 800 is first held as
    // 800 and then replaced by 770.
    m_parameters.setParameter(index, value);
    switch (index)
    {
    case kValueL:
    case kValueR:
    {
        const ParameterDescription& range = m_descriptions[static_cast<std::size_t>(index)];
        if (value < range.minimum)
            value = range.minimum;
        if (value > range.maximum)
            value = range.maximum;
        m_parameters.setParameter(index, value);
        break;
    }
    case kMinValueL:
    case kMaxValueL:
        m_descriptions[kValueL].minimum = m_parameters.getParameter(kMinValueL);
        m_descriptions[kValueL].maximum = m_parameters.getParameter(kMaxValueL);
        break;
    case kMinValueR:
    case kMaxValueR:
        m_descriptions[kValueR].minimum = m_parameters.getParameter(kMinValueR);
        m_descriptions[kValueR].maximum = m_parameters.getParameter(kMaxValueR);
        break;
    default:
        break;
    }
}

IParameter::ParameterDescription* LandRBar::getParameterDescription(int index)
{
    if (index >= 0 && index < kNumIndices)
        return &m_descriptions[static_cast<std::size_t>(index)];
    return m_placeholder.get();
}

void LandRBar::paint(juce::Graphics& g)
{
    // Positions are used directly as x pixels, without scaling, so the constructor's width of 770
    // matches the default range. The start values put the uprights at 185 and 585. Each side is
    // drawn as two neighbouring strokes to thicken it.
    const float l = static_cast<float>(m_parameters.getParameter(kValueL));
    const float r = static_cast<float>(m_parameters.getParameter(kValueR));
    const float h = static_cast<float>(getHeight());
    g.setColour(juce::Colour(kLineColour));
    g.drawLine(l, 0.0f, l, h - 1.0f);
    g.drawLine(l - 1.0f, 0.0f, l, h - 1.0f);
    g.drawLine(l, h - 1.0f, r, h - 1.0f);
    g.drawLine(l, h, r, h);
    g.drawLine(r, h - 1.0f, r, 0.0f);
    g.drawLine(r + 1.0f, h - 1.0f, r, 0.0f);
}
