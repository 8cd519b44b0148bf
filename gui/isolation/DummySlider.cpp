/*
 * Draws a slider as a bare ball picture and couples its horizontal and vertical variants to a
 * mediator. Mediator writes arrive through setParameter, which stores the number and then sets the
 * slider's value with notification suppressed. User moves travel the other way: the slider is its
 * own listener, and sliderValueChanged hands the new value to the mediator. That path leaves the
 * parameter store alone, so getParameter shows a moved value once setParameter has been called
 * with it.
 */
#include "gui/isolation/DummySlider.h"

#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRPictures.h"

#include <algorithm>

DummySlider::DummySlider()
{
    setRange(0.0, 10.0, 0.0);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    setSize(200, 10);
}

DummySlider::~DummySlider() = default;

void DummySlider::paint(juce::Graphics& g)
{
    if (!m_ball.isValid())
        return;
    g.setOpacity(isEnabled() ? 1.0f : 0.5f);
    const double span = getMaximum() - getMinimum();
    // The fraction of the range, with an empty range counting as 0 to avoid dividing by zero. It
    // scales the free travel, not the full length, so the ball stays inside: width 200, ball width
    // 10 and fraction 0.5 give x = 95. Vertically the travel is inverted, which puts the maximum
    // at the top.
    const double f = span != 0.0 ? (getValue() - getMinimum()) / span : 0.0;
    int x = 0;
    int y = 0;
    if (getSliderStyle() == juce::Slider::LinearHorizontal)
        x = static_cast<int>(f * (getWidth() - m_ball.getWidth()));
    else if (getSliderStyle() == juce::Slider::LinearVertical)
        y = static_cast<int>((getHeight() - m_ball.getHeight()) - f * (getHeight() - m_ball.getHeight()));
    else
        return;
    g.drawImageAt(m_ball, x, y);
    if (hasKeyboardFocus(true))
    {
        g.setColour(findColour(juce::Slider::thumbColourId).withAlpha(kFocusTintAlpha));
        g.fillAll();
    }
}

// ------------------------------------------------------------ horizontal

DummySliderH::DummySliderH()
{
    // MinValue and MaxValue both start at 0, so the slider keeps the base class's range of 0 to 10
    // until a write makes MaxValue the larger one.
    static constexpr ParameterDescription kDescriptions[kNumIndices] = {
        { "Value", 0, 1, 0 }, { "MinValue", 0, 1, 0 }, { "MaxValue", 0, 1, 0 }, { "Interval", 0, 1, 1 }
    };
    m_parameters.addParameterDescriptions(kDescriptions, kNumIndices);
    // These copies can change their bounds without touching the store's records; their name
    // pointers still lead into the store.
    for (int i = 0; i < kNumIndices; ++i)
        m_descriptions[(size_t) i] = *m_parameters.getParameterDescription(i);
    setSliderStyle(juce::Slider::LinearHorizontal);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    setTopImage(TUMBRA_QXR_IMAGE(qxr_006_sliderBall_png));
    addListener(this);
    setSize(200, 10);
}

DummySliderH::~DummySliderH()
{
    removeListener(this);
}

void DummySliderH::setParameter(int index, double& value)
{
    m_parameters.setParameter(index, value);
    if (index >= kMinValue && index <= kInterval)
    {
        // Both limits are read back because a write brings just one of them. Moving from 0..1 to
        // 5..20 by writing MinValue first gives 5 and 1, which leaves the slider's range alone;
        // the MaxValue write then applies 5..20.
        const double low = m_parameters.getParameter(kMinValue);
        const double high = m_parameters.getParameter(kMaxValue);
        m_descriptions[kValue].minimum = low;
        m_descriptions[kValue].maximum = high;
        // A range the framework cannot hold (empty or reversed) keeps the
        // previous one rather than asserting.
        if (high > low)
            setRange(low, high, std::max(0.0, m_parameters.getParameter(kInterval)));
    }
    else if (index == kValue)
        setValue(value, juce::dontSendNotification);
}

IParameter::ParameterDescription* DummySliderH::getParameterDescription(int index)
{
    if (index < 0 || index >= kNumIndices)
        return m_placeholder.get();
    return &m_descriptions[(size_t) index];
}

void DummySliderH::sliderValueChanged(juce::Slider* slider)
{
    if (slider == this && m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, 0, getValue());
}

// Left and right move by one interval, up and down by m_dPageFactor intervals. With range 0..100,
// interval 1 and value 95, right gives 96 and up stops at 100. Returning false, when disabled or
// for other keys, lets the key travel on to the parent.
bool DummySliderH::keyPressed(const juce::KeyPress& key)
{
    if (!isEnabled())
        return false;
    const double step = getInterval();
    const double value = getValue();
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey)
        setValue(std::min(getMaximum(), value + step * m_dPageFactor), juce::sendNotificationAsync);
    else if (code == juce::KeyPress::downKey)
        setValue(value - step * m_dPageFactor, juce::sendNotificationAsync);
    else if (code == juce::KeyPress::rightKey)
        setValue(std::min(getMaximum(), value + step), juce::sendNotificationSync);
    else if (code == juce::KeyPress::leftKey)
        setValue(std::max(getMinimum(), value - step), juce::sendNotificationSync);
    else
        return false;
    return true;
}

// ------------------------------------------------------------ vertical

DummySliderV::DummySliderV()
{
    static constexpr ParameterDescription kDescriptions[kNumIndices] = {
        { "Value", 0, 1, 0 }, { "MinValue", 0, 1, 0 }, { "MaxValue", 0, 1, 0 }
    };
    m_parameters.addParameterDescriptions(kDescriptions, kNumIndices);
    setSliderStyle(juce::Slider::LinearVertical);
    setTextBoxStyle(juce::Slider::TextBoxLeft, true, 80, 20);
    setTopImage(TUMBRA_QXR_IMAGE(qxr_006_sliderBall_png));
    addListener(this);
    setSize(10, 200);
}

DummySliderV::~DummySliderV()
{
    // The listener must leave the list while the slider base still exists, which holds in this
    // body.
    removeListener(this);
}

// Works like the horizontal variant but has no interval, so the slider moves continuously. A range
// is applied once MaxValue exceeds MinValue, and the value is set without notification so that the
// write does not return to the mediator.
void DummySliderV::setParameter(int index, double& value)
{
    m_parameters.setParameter(index, value);
    if (index == kMinValue || index == kMaxValue)
    {
        const double low = m_parameters.getParameter(kMinValue);
        const double high = m_parameters.getParameter(kMaxValue);
        if (high > low)
            setRange(low, high, 0.0);
    }
    else if (index == kValue)
        setValue(value, juce::dontSendNotification);
}

void DummySliderV::sliderValueChanged(juce::Slider* slider)
{
    if (slider == this && m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, 0, getValue());
}
