#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Tints the zones of the stereo image the isolation works on: the left,
// centre and right zones as translucent vertical bands over the whole
// height. It only shows; every pointer event reaches what lies beneath.
class PositionArea : public juce::Component, public Tumbra::QXRColleague
{
public:
    enum Index
    {
        kLeft,     // 1 lights the left zone
        kCenter,   // 1 lights the centre zone
        kRight,    // 1 lights the right zone
        kOverwrap, // pixels each band reaches beyond its bounds on both sides
        kMinL,     // where the left zone begins
        kMaxL,     // where the left zone ends and the centre zone begins
        kMinR,     // where the centre zone ends and the right zone begins
        kMaxR,     // where the right zone ends
        kNumIndices
    };

    static constexpr juce::uint32 kTint = 0x23CCCCCC;

    PositionArea();
    ~PositionArea() override;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    // Only the zone flags repaint; bounds take effect at the next painting.
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int, const double&) override { return {}; }
    ParameterDescription* getParameterDescription(int) override { return m_placeholder.get(); }

    bool hitTest(int, int) override { return false; }
    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    GenericParameter m_parameters;
    PlaceholderDescription m_placeholder;
    Tumbra::QXRMediator* m_pMediator = nullptr;

    JUCE_DECLARE_NON_COPYABLE(PositionArea)
};
