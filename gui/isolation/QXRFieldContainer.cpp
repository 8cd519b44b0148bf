/*
 * Builds the field's widgets, lays them out and gives them their starting places, then connects
 * them to the mediator. The constructor works in stages that build on one another: children first,
 * then the size, which runs resized, then the registration with the movable field, and last the
 * positions of the entries. setMediator is called later and hands over both the figures and the
 * field entries that move them. The order of the entries is shared by the registration table, the
 * position list and the slot table, so a change to one has to be carried into the others.
 */
#include "gui/isolation/QXRFieldContainer.h"

#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRMediator.h"

namespace
{
// Indexed by figure number less one: figure 4 takes the fourth rectangle.
const std::array<juce::Rectangle<int>, TestComponent::kNumFigures> kFigureBounds = { {
    { 180, 41, 200, 362 }, { 159, 41, 200, 362 }, { 150, 41, 200, 362 },
    { 460, 41, 200, 362 }, { 436, 41, 200, 362 }, { 144, 41, 200, 362 },
} };
const char* const kSpeakerSliderNames[] = { "sliderSpeakerRHi", "sliderSpeakerRLo", "sliderSpeakerLHi",
                                            "sliderSpeakerLLo" };
const juce::Rectangle<int> kSpeakerSliderBounds[] = { { 671, 140, 10, 60 }, { 671, 205, 10, 60 },
                                                          { 112, 144, 10, 60 }, { 112, 208, 10, 60 } };

void set(IParameter& colleague, int index, double value)
{
    // The value is a by-value parameter because setParameter wants a reference to a double, which
    // a literal such as 8 cannot give; anything written back into it is dropped.
    colleague.setParameter(index, value);
}
} // namespace

TestComponent::TestComponent()
{
    m_pEasy = std::make_unique<QXREasyParameterView>();
    addAndMakeVisible(*m_pEasy);
    m_pDetail = std::make_unique<QXRDetailParameterView>();
    addAndMakeVisible(*m_pDetail);
    m_pMovableField = std::make_unique<MovableField>();
    m_pMovableField->setName("movableField");
    addAndMakeVisible(*m_pMovableField);
    for (size_t i = 0; i < m_apSpeakerSliders.size(); ++i)
    {
        m_apSpeakerSliders[i] = std::make_unique<DummySliderV>();
        m_apSpeakerSliders[i]->setName(kSpeakerSliderNames[i]);
        addAndMakeVisible(*m_apSpeakerSliders[i]);
    }
    m_pReduceExtract = std::make_unique<ReduceExtractSelector>();
    addAndMakeVisible(*m_pReduceExtract);
    m_pLandRBar = std::make_unique<LandRBar>();
    addAndMakeVisible(static_cast<juce::Component&>(*m_pLandRBar));
    m_pInstrumentSelect = std::make_unique<QXRInstrumentSelectView>();
    addAndMakeVisible(*m_pInstrumentSelect);
    m_pToggled = std::make_unique<ToggledContainer>();
    addAndMakeVisible(*m_pToggled);
    m_pPositionArea = std::make_unique<PositionArea>();
    addAndMakeVisible(*m_pPositionArea);
    for (auto& selector : m_apSelectors)
    {
        selector = std::make_unique<QXRInstrumentSelector>();
        addAndMakeVisible(*selector);
    }
    m_pLandRSelector = std::make_unique<LandRSelector>();
    addAndMakeVisible(*m_pLandRSelector);

    // addAndMakeVisible has just shown the sliders, so hiding them has to come after it.
    for (auto& slider : m_apSpeakerSliders)
        slider->setVisible(false);

    m_pLookAndFeel = std::make_unique<Tumbra::LookAndFeelQXR>();
    setLookAndFeel(m_pLookAndFeel.get());
    // Setting the size calls resized at once, so the children it places must exist by now. The
    // movable field gets its 770 x 330 through this call, and the lines below read it.
    setSize(kWidth, kHeight);

    const int W = m_pMovableField->getWidth();
    const int H = m_pMovableField->getHeight();
    // Whole-number arithmetic: for H = 330, y1 is 1650 / 8 = 206 less 25, so 181, and y2 is 4950 /
    // 16 = 309 plus 1, so 310.
    const int y1 = H * 5 / 8 - 25;
    const int y2 = H * 15 / 16 + 1;
    // The place in this table is the entry index used below and in setMediator: 0 to 2 are figures
    // 6, 4 and 5, 3 is the left-right selector, and 4 to 6 are figures 3, 2 and 1.
    MovableField::RegisterInfo infos[] = {
        { &figure(6), 0, W, y1, y1 }, { &figure(4), 0, W, y1, y1 }, { &figure(5), 0, W, y1, y1 },
        { m_pLandRSelector.get(), 0, W, y2, y2 },
        { &figure(3), 0, W, y1, y1 }, { &figure(2), 0, W, y1, y1 }, { &figure(1), 0, W, y1, y1 },
    };
    m_pMovableField->registerInfos(infos, static_cast<int>(std::size(infos)));
    m_pMovableField->updated();

    set(figure(6), QXRInstrumentSelector::kType, 1);
    set(figure(4), QXRInstrumentSelector::kType, 8);
    set(figure(5), QXRInstrumentSelector::kType, 4);
    for (int number : { 3, 2, 1 })
        set(figure(number), QXRInstrumentSelector::kListType, 0);

    auto& field = *m_pMovableField;
    for (int i = 0; i < field.getNumEntries(); ++i)
        set(*field.getColleague(i), MovableObject::kPosY, i == 3 ? 304 : 0);
    const auto* range = field.getColleague(0)->getParameterDescription(MovableObject::kMinX);
    const double r = range->maximum - range->minimum;
    const auto* selectorRange = field.getColleague(3)->getParameterDescription(MovableObject::kMinX);
    const double m = (selectorRange->minimum + selectorRange->maximum) / 2.0;
    // One x per entry, in entry order. For r = 400, figures 6, 4 and 5 go to 100, 200 and 300, and
    // figures 3, 2 and 1 to 200, 100 and 300. The bar's two values then mark the middles of
    // figures 6 and 5: with a width of 200, 100 + 100 = 200 and 100 + 300 = 400.
    const double positions[] = { 0.25 * r, 0.5 * r, 0.75 * r, m, 0.5 * r, 0.25 * r, 0.75 * r };
    for (int i = 0; i < field.getNumEntries() && i < (int) std::size(positions); ++i)
        set(*field.getColleague(i), MovableObject::kPosX, positions[i]);

    set(*m_pLandRBar, LandRBar::kValueL, figure(6).getWidth() / 2 + 0.25 * r);
    set(*m_pLandRBar, LandRBar::kValueR, figure(5).getWidth() / 2 + 0.75 * r);

    for (int number : { 6, 4, 5 })
        figure(number).setVisible(false);
    static_cast<juce::Component&>(*m_pLandRBar).setVisible(false);
}

TestComponent::~TestComponent()
{
    // The resets fix the order of deletion. Left to the language, members go in reverse order of
    // declaration, which would delete the look and feel before the widgets that draw with it.
    m_pEasy.reset();
    m_pDetail.reset();
    m_pMovableField.reset();
    for (auto& slider : m_apSpeakerSliders)
        slider.reset();
    m_pReduceExtract.reset();
    m_pLandRBar.reset();
    m_pInstrumentSelect.reset();
    m_pToggled.reset();
    m_pPositionArea.reset();
    for (auto& selector : m_apSelectors)
        selector.reset();
    m_pLandRSelector.reset();
    // The component refers to the look and feel without owning it, so the link is cut before the
    // object goes.
    setLookAndFeel(nullptr);
    m_pLookAndFeel.reset();
}

void TestComponent::resized()
{
    // The selector is the last child to be created, so once it exists the others do too.
    if (m_pLandRSelector == nullptr)
        return; // still being built
    m_pEasy->setBounds(0, 330, 770, 80);
    m_pDetail->setBounds(0, 330, 770, 80);
    m_pMovableField->setBounds(0, 0, 770, 330);
    for (size_t i = 0; i < m_apSpeakerSliders.size(); ++i)
        m_apSpeakerSliders[i]->setBounds(kSpeakerSliderBounds[i]);
    m_pReduceExtract->setBounds(319, 4, 131, 24);
    static_cast<juce::Component&>(*m_pLandRBar).setBounds(0, 311, 770, 8);
    m_pInstrumentSelect->setBounds(0, 330, 770, 80);
    m_pToggled->setBounds(0, 330, 770, 80);
    m_pPositionArea->setBounds(0, 0, 770, 330);
    for (size_t i = 0; i < m_apSelectors.size(); ++i)
        m_apSelectors[i]->setBounds(kFigureBounds[i]);
    m_pLandRSelector->setBounds(355, 298, 43, 17);
}

void TestComponent::setMediator(Tumbra::QXRMediator* mediator)
{
    m_pMediator = mediator;
    if (mediator == nullptr)
        return;
    m_pInstrumentSelect->setMediator(mediator);
    m_pDetail->setMediator(mediator);
    m_pEasy->setVisible(false);
    m_pToggled->addComponent(m_pInstrumentSelect.get());
    m_pToggled->addComponent(m_pDetail.get());

    auto& field = *m_pMovableField;
    // A figure has two slots, one for the field entry that moves it and one for the figure itself:
    // figure 6 has 2 and 9, figure 1 has 7 and 15. Entry 3 moves the selector and takes slot 8, so
    // entries 4 to 6 continue with slots 5 to 7.
    const Tumbra::QXRMediator::RegistInfo infos[] = {
        { 2, field.getColleague(0) },   { 3, field.getColleague(1) },   { 4, field.getColleague(2) },
        { 8, field.getColleague(3) },   { 5, field.getColleague(4) },   { 6, field.getColleague(5) },
        { 7, field.getColleague(6) },   { 9, &figure(6) },              { 10, &figure(4) },
        { 11, &figure(5) },             { 12, m_pLandRSelector.get() }, { 13, &figure(3) },
        { 14, &figure(2) },             { 15, &figure(1) },             { 0, m_pReduceExtract.get() },
        { 30, m_pToggled.get() },       { 31, m_pLandRBar.get() },      { 33, m_pPositionArea.get() },
    };
    mediator->registerColleagues(infos, static_cast<int>(std::size(infos)));
    // The delegate is set after the registration, so a change reported through it finds the
    // widgets already registered. This call may be the one that creates the facade.
    Tumbra::QXRFacade::getInstance()->setDelegate(mediator);
}
