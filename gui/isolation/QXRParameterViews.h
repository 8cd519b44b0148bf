#pragma once

#include "gui/isolation/DummySlider.h"
#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"
#include "gui/isolation/QXRImageStripSelectors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// A 770 x 80 panel of the lower band: sliders and text fields over an
// embedded background. It registers its sliders (and, in the detail panel,
// the area strip) with the mediator and hands it the text fields, which the
// text entry then fills and reads; the fields leave the mediator before
// they are destroyed.
class QXRParameterPanel : public juce::Component, public Tumbra::QXRColleagueContainer, public juce::Label::Listener
{
public:
    ~QXRParameterPanel() override;

    void paint(juce::Graphics& g) override;
    void labelTextChanged(juce::Label*) override {}

    DummySliderH* findSlider(const juce::String& name) const;
    juce::Label* findLabel(const juce::String& name) const;

protected:
    struct Control
    {
        const char* name;
        juce::Rectangle<int> bounds;
        int slot; // the slider's mediator slot
    };

    explicit QXRParameterPanel(juce::Image background);
    void addSliders(const std::vector<Control>& sliders);
    void addLabels(const std::vector<Control>& labels, const std::vector<const char*>& texts);
    void styleLabelsForEditor();
    void registerSliders(Tumbra::QXRMediator* mediator, juce::Component* extra, int extraSlot);
    // Which fields go to the mediator, in the order they are handed over
    // and in the order they are taken back.
    std::vector<juce::Label*> m_handedLabels;
    std::vector<juce::Label*> m_returnedLabels;

    std::vector<std::unique_ptr<DummySliderH>> m_sliders;
    std::vector<int> m_sliderSlots;
    std::vector<std::unique_ptr<juce::Label>> m_labels;
    std::vector<juce::Rectangle<int>> m_sliderBounds;
    std::vector<juce::Rectangle<int>> m_labelBounds;
    Tumbra::QXRMediator* m_pMediator = nullptr;

private:
    juce::Image m_background;
};

// Low and high frequency of the band, direction, width, gain, low/high
// boost, and the area strip.
class QXRDetailParameterView : public QXRParameterPanel
{
public:
    QXRDetailParameterView();
    ~QXRDetailParameterView() override;

    void resized() override;
    void setMediator(Tumbra::QXRMediator* mediator) override;

    AreaSelector& getAreaSelector() noexcept { return *m_pAreaSelector; }

private:
    std::unique_ptr<AreaSelector> m_pAreaSelector;
};

// The band and the direction only. Built and laid out, never connected.
class QXREasyParameterView : public QXRParameterPanel
{
public:
    QXREasyParameterView();
    ~QXREasyParameterView() override;

    void resized() override;
    void setMediator(Tumbra::QXRMediator* mediator) override;
};

// Lies over the lower band and switches between its views when its small
// switch region is clicked; elsewhere clicks pass to the views beneath.
// The shown view's index is its "Value".
class ToggledContainer : public juce::Component, public Tumbra::QXRColleague
{
public:
    enum Index
    {
        kValue,
        kMinValue,
        kMaxValue,
        kNumIndices
    };

    inline static const juce::Rectangle<int> kSwitchRegion { 17, 7, 39, 14 };

    ToggledContainer();
    ~ToggledContainer() override;

    // Shows the first view again.
    void addComponent(juce::Component* view);
    void selectNextComponent();

    void mouseDown(const juce::MouseEvent&) override { selectNextComponent(); }
    bool hitTest(int x, int y) override { return kSwitchRegion.contains(x, y); }
    void paint(juce::Graphics&) override {}
    void resized() override;
    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    int getNumParameter() override { return kNumIndices; }
    void setParameter(int index, double& value) override;
    double getParameter(int index) override { return m_parameters->getParameter(index); }
    std::string getValueExpression(int index, const double& value) override
    {
        return m_parameters->getValueExpression(index, value);
    }
    ParameterDescription* getParameterDescription(int index) override
    {
        return m_parameters->getParameterDescription(index);
    }

private:
    void describe(int count);
    void showOnly(int index);

    std::vector<juce::Component*> m_views;
    std::unique_ptr<GenericParameter> m_parameters;
    Tumbra::QXRMediator* m_pMediator = nullptr;
    juce::Component m_switchRegion { "regionToggling" };
};
