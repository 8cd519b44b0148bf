#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/MouseCursorState.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// One mask over a speaker picture, drawn in the picture's perspective for a
// normalised band edge; pointer drags are projected along the perspective
// and reported to the mediator as new values. The mediator writes "State"
// into all four masks, so pointing at one lights them all.
class MaskedSpeaker : public juce::Component, public Tumbra::QXRColleague
{
public:
    enum Index
    {
        kValue,
        kMinValue,
        kMaxValue,
        kInterval,
        kState, // 0 normal, 1 pointed at, 2 pressed
        kTypeReverse,
        kNumIndices
    };

    static constexpr int kWidth = 193;
    static constexpr int kHeight = 279;
    static constexpr float kHitReserve = 0.2f;

    // A quadrilateral in perspective: the first edge is the picture's outer,
    // taller side, the second the inner, shorter one.
    struct AreaInfo
    {
        float x1, top1, bottom1;
        float x2, bottom2, top2;
        int invert;
        // Per state 0, 1, 2: label, outline, fill.
        std::array<juce::uint32, 9> colours;
        std::array<juce::String, 3> imageNames;
        float maxValue;
        float minValue;
    };

    MaskedSpeaker();
    ~MaskedSpeaker() override;

    void setAreaInfo(const AreaInfo& area);
    const AreaInfo& getAreaInfo() const noexcept { return m_area; }
    void setLabel(juce::Label* label) noexcept { m_pLabel = label; }
    // Limited to the area's normalised range.
    void setValue(float value);
    float getValue() const noexcept { return m_fValue; }
    void valueToPath(juce::Path& path, float value) const;
    const juce::Path& getMaskPath() const noexcept { return m_mask; }
    const juce::Path& getHitPath() const noexcept { return m_hit; }
    // The pointer position projected along the perspective onto the first
    // edge: 0 at the bottom of the area, 1 at its top.
    float projectToEdge(juce::Point<float> p) const;
    juce::Point<float> vanishingPoint() const;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    // "Value", "State" and "TypeReverse" re-lay the mask; the range is only
    // stored, so a writer sets it first.
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int, const double&) override { return {}; }
    ParameterDescription* getParameterDescription(int) override { return m_placeholder.get(); }

    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent& e) override;

private:
    bool growsUpward() const;
    void report(int index, double value);
    juce::Image getFromResource(const juce::String& name) const;

    AreaInfo m_area;
    std::array<juce::Image, 3> m_images;
    float m_fValue = 0.0f;
    // Where the press was and the band edge then: a drag moves the edge by
    // how far the pointer has gone up or down since.
    juce::Point<float> m_pressPoint;
    double m_dPressValue = 0.0;
    juce::Path m_mask;
    juce::Path m_hit;
    juce::Label* m_pLabel = nullptr;
    Tumbra::QXRMediator* m_pMediator = nullptr;
    std::unique_ptr<MouseCursorState> m_pCursor;
    mutable GenericParameter m_parameters; // read by the const geometry
    PlaceholderDescription m_placeholder;

    JUCE_DECLARE_NON_COPYABLE(MaskedSpeaker)
};

// A speaker picture at one side of the stereo field with its two masks
// (low and high band edge) and their frequency labels.
class SpeakerView : public juce::Component, private Tumbra::QXRColleagueContainer
{
public:
    ~SpeakerView() override;

    void setMediator(Tumbra::QXRMediator* mediator) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    MaskedSpeaker& getLowSpeaker() noexcept { return m_low; }
    MaskedSpeaker& getHighSpeaker() noexcept { return m_high; }
    juce::Label& getHighLabel() noexcept { return m_highLabel; }
    juce::Label& getLowLabel() noexcept { return m_lowLabel; }
    Tumbra::QXRColleagueContainer& asContainer() noexcept { return *this; }

protected:
    struct Layout
    {
        const char* highLabelName;
        const char* lowLabelName;
        int labelX;
        MaskedSpeaker::AreaInfo area; // the template both masks are cut from
        int lowSlot;
        int highSlot;
    };

    SpeakerView(const Layout& layout, juce::Image background);

private:
    Layout m_layout;
    juce::Image m_background;
    juce::Label m_highLabel;
    juce::Label m_lowLabel;
    MaskedSpeaker m_low;
    MaskedSpeaker m_high;
    Tumbra::QXRMediator* m_pMediator = nullptr;
};

class SpeakerViewL : public SpeakerView
{
public:
    SpeakerViewL();
};

class SpeakerViewR : public SpeakerView
{
public:
    SpeakerViewR();
};
