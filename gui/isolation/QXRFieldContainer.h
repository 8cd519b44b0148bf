#pragma once

#include "gui/isolation/DummySlider.h"
#include "gui/isolation/LandRBar.h"
#include "gui/isolation/LookAndFeelQXR.h"
#include "gui/isolation/MovableField.h"
#include "gui/isolation/PositionArea.h"
#include "gui/isolation/QXRColleague.h"
#include "gui/isolation/QXRImageStripSelectors.h"
#include "gui/isolation/QXRInstrumentSelector.h"
#include "gui/isolation/QXRParameterViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The 770 x 510 field inside the QXR edit field: the stage with its movable
// instrument figures, the left-right selector and bar, the reduce/extract
// switch, the zone tint and the lower band, all drawn with the QXR look.
// Handing it the mediator registers every widget under its fixed slot; the
// slot numbers are the contract with the mediator.
class TestComponent : public juce::Component, public Tumbra::QXRColleagueContainer
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 510;
    static constexpr int kNumFigures = 6;

    TestComponent();
    ~TestComponent() override;

    void paint(juce::Graphics&) override {}
    void resized() override;
    void setMediator(Tumbra::QXRMediator* mediator) override;

    // Figures 1 to 6 as the layout numbers them.
    QXRInstrumentSelector& figure(int number) { return *m_apSelectors[(size_t) (number - 1)]; }
    MovableField& getMovableField() noexcept { return *m_pMovableField; }
    LandRSelector& getLandRSelector() noexcept { return *m_pLandRSelector; }
    LandRBar& getLandRBar() noexcept { return *m_pLandRBar; }
    ReduceExtractSelector& getReduceExtractSelector() noexcept { return *m_pReduceExtract; }
    PositionArea& getPositionArea() noexcept { return *m_pPositionArea; }
    ToggledContainer& getToggledContainer() noexcept { return *m_pToggled; }
    QXRDetailParameterView& getDetailView() noexcept { return *m_pDetail; }
    QXREasyParameterView& getEasyView() noexcept { return *m_pEasy; }
    QXRInstrumentSelectView& getInstrumentSelectView() noexcept { return *m_pInstrumentSelect; }
    Tumbra::LookAndFeelQXR& getQXRLookAndFeel() noexcept { return *m_pLookAndFeel; }

private:
    // Declared in the order of deletion.
    std::unique_ptr<QXREasyParameterView> m_pEasy;
    std::unique_ptr<QXRDetailParameterView> m_pDetail;
    std::unique_ptr<MovableField> m_pMovableField;
    std::array<std::unique_ptr<DummySliderV>, 4> m_apSpeakerSliders;
    std::unique_ptr<ReduceExtractSelector> m_pReduceExtract;
    std::unique_ptr<LandRBar> m_pLandRBar;
    std::unique_ptr<QXRInstrumentSelectView> m_pInstrumentSelect;
    std::unique_ptr<ToggledContainer> m_pToggled;
    std::unique_ptr<PositionArea> m_pPositionArea;
    std::array<std::unique_ptr<QXRInstrumentSelector>, kNumFigures> m_apSelectors;
    std::unique_ptr<LandRSelector> m_pLandRSelector;
    std::unique_ptr<Tumbra::LookAndFeelQXR> m_pLookAndFeel;
    Tumbra::QXRMediator* m_pMediator = nullptr;
};
