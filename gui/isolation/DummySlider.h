#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A slider that draws only a small ball at its value; the track belongs to
// the background of the view that holds it.
class DummySlider : public juce::Slider
{
public:
    static constexpr float kFocusTintAlpha = 0.25f;

    DummySlider();
    ~DummySlider() override;

    void setTopImage(const juce::Image& image) { m_ball = image; }
    void paint(juce::Graphics& g) override;

private:
    juce::Image m_ball;
};

// The colleague sliders: the mediator writes "Value", "MinValue",
// "MaxValue" (and, horizontally, "Interval"); a write never comes back as a
// report, a move by the user does.
class DummySliderH : public DummySlider, public Tumbra::QXRColleague, private juce::Slider::Listener
{
public:
    enum Index
    {
        kValue,
        kMinValue,
        kMaxValue,
        kInterval,
        kNumIndices
    };

    DummySliderH();
    ~DummySliderH() override;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int, const double&) override { return {}; }
    // "Value" carries the current range as its bounds.
    ParameterDescription* getParameterDescription(int index) override;

    bool keyPressed(const juce::KeyPress& key) override;

private:
    void sliderValueChanged(juce::Slider* slider) override;

    Tumbra::QXRMediator* m_pMediator = nullptr;
    GenericParameter m_parameters;
    std::array<ParameterDescription, kNumIndices> m_descriptions;
    PlaceholderDescription m_placeholder;
    double m_dPageFactor = 10.0;
};

class DummySliderV : public DummySlider, public Tumbra::QXRColleague, private juce::Slider::Listener
{
public:
    enum Index
    {
        kValue,
        kMinValue,
        kMaxValue,
        kNumIndices
    };

    DummySliderV();
    ~DummySliderV() override;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int, const double&) override { return {}; }
    ParameterDescription* getParameterDescription(int) override { return m_placeholder.get(); }

private:
    void sliderValueChanged(juce::Slider* slider) override;

    Tumbra::QXRMediator* m_pMediator = nullptr;
    GenericParameter m_parameters;
    PlaceholderDescription m_placeholder;
};
