/*
 * Draws a choice from two pictures and turns clicks into requests to the mediator. A click changes
 * nothing here by itself; the display follows when a new value arrives through setParameter, which
 * asks for a repaint. The constructor used decides the kind of widget, because isSwitch only looks
 * at whether zones or zone values exist, and painting, clicks and parameter queries branch on it.
 * The derived classes supply the pictures and measures, and the panel places the instrument strip
 * over its background.
 */
#include "gui/isolation/QXRImageStripSelectors.h"

#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRPictures.h"

#include <utility>

QXRImageStripSelector::QXRImageStripSelector(juce::Image on, juce::Image off, bool offFirst, double start)
    : m_on(std::move(on)), m_off(std::move(off))
{
    const IParameter::ParameterDescription descriptions[] = {
        { "Value", 0, 1, start }, { "MinValue", 0, 1, 0 }, { "MaxValue", 0, 1, 0 }
    };
    m_parameters.addParameterDescriptions(descriptions, kNumIndices);
    // The entries point at this object's own images, so they stay valid only because the object
    // cannot be copied or moved.
    m_byValue = offFirst ? std::vector<const juce::Image*> { &m_off, &m_on }
                         : std::vector<const juce::Image*> { &m_on, &m_off };
}

QXRImageStripSelector::QXRImageStripSelector(juce::Image on, juce::Image off, int step, int width,
                                             std::vector<int> values)
    : m_on(std::move(on)), m_off(std::move(off))
{
    const IParameter::ParameterDescription descriptions[] = {
        { "Value", 0, static_cast<double>(values.size()) - 1.0, 0 }, { "MinValue", 0, 1, 0 }, { "MaxValue", 0, 1, 0 }
    };
    m_parameters.addParameterDescriptions(descriptions, kNumIndices);
    const int h = m_on.getHeight();
    // For a picture 237 wide and a step of 40, zones start at 0, 40, 80, 120, 160 and 200, and the
    // loop ends once the last 37 pixels are used up. A step of 0 would never use up the width,
    // hence the second test.
    for (int x = 0, remaining = m_on.getWidth(); remaining > 0 && step > 0; x += step, remaining -= step)
        m_zones.emplace_back(x, 0, width, h);
    m_zoneValues = std::move(values);
}

QXRImageStripSelector::~QXRImageStripSelector() = default;

void QXRImageStripSelector::setParameter(int index, double& value)
{
    m_parameters.setParameter(index, value);
    if (index == kValue)
        repaint();
}

std::string QXRImageStripSelector::getValueExpression(int index, const double& value)
{
    return isSwitch() ? std::string() : m_parameters.getValueExpression(index, value);
}

IParameter::ParameterDescription* QXRImageStripSelector::getParameterDescription(int index)
{
    return isSwitch() ? m_placeholder.get() : m_parameters.getParameterDescription(index);
}

void QXRImageStripSelector::paint(juce::Graphics& g)
{
    const int v = static_cast<int>(m_parameters.getParameter(kValue));
    if (isSwitch())
    {
        // The test guards the index into the two pictures; with another value nothing is drawn.
        if (v == 0 || v == 1)
            g.drawImageAt(*m_byValue[(size_t) v], 0, 0);
        return;
    }
    // Each value list is its own inverse, so entry v names the zone of v.
    const int count = static_cast<int>(m_zoneValues.size());
    // With the values { 2, 1, 0, 5, 4, 3 }, v = 3 finds 5, so zone 5 is lit, the same zone that
    // reports 3 when clicked. A list such as { 1, 2, 0 } is not its own inverse and would light
    // the wrong button.
    const int lit = v >= 0 && v < count ? m_zoneValues[(size_t) v] : -1;
    for (int i = 0; i < static_cast<int>(m_zones.size()); ++i)
    {
        const auto& zone = m_zones[(size_t) i];
        const auto& source = i == lit ? m_on : m_off;
        // Source and target rectangles are equal, so each button is cut from its picture unscaled
        // and in place.
        g.drawImage(source, zone.getX(), zone.getY(), zone.getWidth(), zone.getHeight(), zone.getX(), zone.getY(),
                    zone.getWidth(), zone.getHeight());
    }
}

void QXRImageStripSelector::mouseDown(const juce::MouseEvent& e)
{
    if (m_pMediator == nullptr)
        return;
    if (isSwitch())
    {
        // The 0.0 is the same whichever picture shows, so the receiver cannot read the wanted
        // state from it.
        m_pMediator->setParameterFrom(this, 0, 0.0);
        return;
    }
    const auto point = e.getPosition();
    // Clicks between buttons report nothing: with zones 36 wide every 40 pixels, x = 38 misses and
    // x = 41 hits zone 1.
    for (size_t i = 0; i < m_zones.size() && i < m_zoneValues.size(); ++i)
        if (m_zones[i].contains(point))
        {
            m_pMediator->setParameterFrom(this, 0, static_cast<double>(m_zoneValues[i]));
            return;
        }
}

ReduceExtractSelector::ReduceExtractSelector()
    : QXRImageStripSelector(TUMBRA_QXR_IMAGE(qxr_006_buttonReduceExtract_on_png),
                            TUMBRA_QXR_IMAGE(qxr_006_buttonReduceExtract_off_png), false, 1.0)
{
    setSize(131, 24);
}

LandRSelector::LandRSelector()
    : QXRImageStripSelector(TUMBRA_QXR_IMAGE(qxr_005_buttonLandR_on_png), TUMBRA_QXR_IMAGE(qxr_005_buttonLandR_off_png),
                            true, 0.0)
{
    setSize(43, 17);
}

AreaSelector::AreaSelector()
    : QXRImageStripSelector(TUMBRA_QXR_IMAGE(qxr_buttonArea_on_png), TUMBRA_QXR_IMAGE(qxr_buttonArea_off_png), 40, 36,
                            { 2, 1, 0, 5, 4, 3 })
{
    setSize(237, 17);
}

InsttypeSelector::InsttypeSelector()
    : QXRImageStripSelector(TUMBRA_QXR_IMAGE(button_on_png), TUMBRA_QXR_IMAGE(button_off_png), 60, 42,
                            { 0, 1, 2, 3, 4, 5, 6, 7, 8 })
{
    setSize(522, 37);
}

// ------------------------------------------------------------ the panel

QXRInstrumentSelectView::QXRInstrumentSelectView()
{
    setName("QXRInstrumentSelectView");
    addAndMakeVisible(m_selector);
    m_background = TUMBRA_QXR_IMAGE(qxr_019_expertBackground_png);
    setSize(770, 80);
}

QXRInstrumentSelectView::~QXRInstrumentSelectView() = default;

void QXRInstrumentSelectView::paint(juce::Graphics& g)
{
    // The picture is stretched to the fixed panel size, whatever its own size is.
    if (m_background.isValid())
        g.drawImage(m_background, 0, 0, 770, 80, 0, 0, m_background.getWidth(), m_background.getHeight());
}

void QXRInstrumentSelectView::resized()
{
    m_selector.setBounds(126, 9, 522, 37);
}

void QXRInstrumentSelectView::setMediator(Tumbra::QXRMediator* mediator)
{
    m_pMediator = mediator;
    if (mediator == nullptr)
        return;
    // The panel fills this slot itself, which is why the table in TestComponent goes from 31 to
    // 33.
    const Tumbra::QXRMediator::RegistInfo registInfos[] = { { 32, &m_selector } };
    mediator->registerColleagues(registInfos, 1);
}
