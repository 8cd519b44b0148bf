#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A thin bracket that joins the left and the right instrument objects: two
// short uprights under the objects' centres and a double line between them.
// Display only; every mouse event passes through to what lies below.
class LandRBar : public Tumbra::QXRColleague, public juce::Component
{
public:
    enum Index
    {
        kValueL,
        kMinValueL,
        kMaxValueL,
        kValueR,
        kMinValueR,
        kMaxValueR,
        kNumIndices
    };

    static constexpr juce::uint32 kLineColour = 0x4CCCCCCC;

    LandRBar();
    ~LandRBar() override;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    // A position is limited to its range, and the caller's value with it; a
    // range write moves the position's bounds without re-limiting it. No
    // repaint: new values show at the next painting.
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int, const double&) override { return {}; }
    ParameterDescription* getParameterDescription(int index) override;

    void paint(juce::Graphics& g) override;
    void resized() override {}
    bool hitTest(int, int) override { return false; }

private:
    GenericParameter m_parameters;
    std::array<ParameterDescription, kNumIndices> m_descriptions;
    PlaceholderDescription m_placeholder;
    Tumbra::QXRMediator* m_pMediator = nullptr;

    JUCE_DECLARE_NON_COPYABLE(LandRBar)
};
