#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Small QXR colleagues that show a choice as parts of an "on" and an "off"
// picture of one size and report clicks to the mediator. A switch shows one
// whole picture per value and reports every click alike (the mediator flips
// the setting); a zone strip cuts the pictures into buttons side by side,
// lights the button of the current value and reports the clicked button's
// value. Only "Value" of the three parameters is used.
class QXRImageStripSelector : public juce::Component, public Tumbra::QXRColleague
{
public:
    enum Index
    {
        kValue,
        kMinValue,
        kMaxValue,
        kNumIndices
    };

    ~QXRImageStripSelector() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    // Stored as given; only "Value" repaints.
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int index, const double& value) override;
    ParameterDescription* getParameterDescription(int index) override;

    const std::vector<juce::Rectangle<int>>& getZones() const noexcept { return m_zones; }

protected:
    // A switch: value 0 shows first, value 1 second.
    QXRImageStripSelector(juce::Image on, juce::Image off, bool offFirst, double start);
    // A zone strip of zones `width` wide every `step` pixels across the
    // "on" picture; values[i] is what zone i stands for.
    QXRImageStripSelector(juce::Image on, juce::Image off, int step, int width, std::vector<int> values);

private:
    bool isSwitch() const noexcept { return m_zones.empty() && m_zoneValues.empty(); }

    GenericParameter m_parameters;
    PlaceholderDescription m_placeholder;
    Tumbra::QXRMediator* m_pMediator = nullptr;
    juce::Image m_on;
    juce::Image m_off;
    std::vector<const juce::Image*> m_byValue; // a switch's pictures by value
    std::vector<juce::Rectangle<int>> m_zones;
    std::vector<int> m_zoneValues;

    JUCE_DECLARE_NON_COPYABLE(QXRImageStripSelector)
};

// Reduce (value 0, the "on" picture) or extract (1, the "off" picture).
class ReduceExtractSelector : public QXRImageStripSelector
{
public:
    ReduceExtractSelector();
};

// Left-and-right mode: off 0, on 1.
class LandRSelector : public QXRImageStripSelector
{
public:
    LandRSelector();
};

// The six beam types as band shapes.
class AreaSelector : public QXRImageStripSelector
{
public:
    AreaSelector();
};

// The nine instrument types.
class InsttypeSelector : public QXRImageStripSelector
{
public:
    InsttypeSelector();
};

// The lower band's instrument panel: the instrument-type strip over its
// background; it registers the strip with the mediator.
class QXRInstrumentSelectView : public juce::Component, public Tumbra::QXRColleagueContainer
{
public:
    QXRInstrumentSelectView();
    ~QXRInstrumentSelectView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void setMediator(Tumbra::QXRMediator* mediator) override;

    InsttypeSelector& getSelector() noexcept { return m_selector; }

private:
    Tumbra::QXRMediator* m_pMediator = nullptr;
    InsttypeSelector m_selector;
    juce::Image m_background;

    JUCE_DECLARE_NON_COPYABLE(QXRInstrumentSelectView)
};
