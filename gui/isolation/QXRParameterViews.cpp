/*
 * Builds two panels of sliders and text fields from small tables, and a container that flips
 * between views handed to it. Each panel's constructor fills parallel lists of controls, bounds
 * and slots, sets the tab order, then sets its size, which lays the controls out. setMediator
 * later registers the sliders and hands over the fields, and the panel's destructor takes the
 * fields back. The container keeps the index of the shown view as a parameter, which a click or a
 * call to setParameter can change.
 */
#include "gui/isolation/QXRParameterViews.h"

#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRPictures.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

#include <cmath>

// ------------------------------------------------------------ panel base

QXRParameterPanel::QXRParameterPanel(juce::Image background) : m_background(std::move(background)) {}

// Runs after the derived panel's own members are gone but before m_labels is destroyed, so the raw
// field pointers are still good. The mediator must still be alive at this point if m_pMediator is
// set.
QXRParameterPanel::~QXRParameterPanel()
{
    // The text entry holds the fields; take them back before they go.
    if (m_pMediator != nullptr)
        for (auto* label : m_returnedLabels)
            m_pMediator->removeLabelComponent(label);
}

void QXRParameterPanel::paint(juce::Graphics& g)
{
    // The whole image is stretched to 770 x 80, whatever its pixel size. An invalid image leaves
    // the background undrawn.
    if (m_background.isValid())
        g.drawImage(m_background, 0, 0, 770, 80, 0, 0, m_background.getWidth(), m_background.getHeight());
}

// The three lists grow together, so one index finds a slider, its bounds and its slot. The
// constructors also rely on the table order when they build the tab order.
void QXRParameterPanel::addSliders(const std::vector<Control>& sliders)
{
    for (const auto& control : sliders)
    {
        auto slider = std::make_unique<DummySliderH>();
        addAndMakeVisible(*slider);
        slider->setName(control.name);
        m_sliderBounds.push_back(control.bounds);
        m_sliderSlots.push_back(control.slot);
        m_sliders.push_back(std::move(slider));
    }
}

// texts is indexed alongside labels without a check, so it needs at least as many entries. The
// slot of a Control is not read here, which is why the tables give -1 for fields.
void QXRParameterPanel::addLabels(const std::vector<Control>& labels, const std::vector<const char*>& texts)
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto label = std::make_unique<juce::Label>(labels[i].name, texts[i]);
        addAndMakeVisible(*label);
        label->setFont(juce::Font(15.0f, juce::Font::plain));
        label->setJustificationType(juce::Justification::centred);
        // One click or a double click opens the editor. The last argument, false, keeps the typed
        // text when the field loses focus instead of discarding it.
        label->setEditable(true, true, false);
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
        label->addListener(this);
        m_labelBounds.push_back(labels[i].bounds);
        m_labels.push_back(std::move(label));
    }
}

// Replaces the editing colours and the font set by addLabels, so it has to run after that; earlier
// it would find no labels to style.
void QXRParameterPanel::styleLabelsForEditor()
{
    for (auto& label : m_labels)
    {
        label->setColour(juce::TextEditor::textColourId, Tumbra::TextColour);
        label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::black);
        label->setFont(FontManager::menuLabel());
    }
}

void QXRParameterPanel::registerSliders(Tumbra::QXRMediator* mediator, juce::Component* extra, int extraSlot)
{
    std::vector<Tumbra::QXRMediator::RegistInfo> infos;
    // The cast gives null both for a null extra and for a component that is not a colleague; in
    // either case only the sliders are registered. The detail panel sends seven entries, slot 22
    // first and then 23 to 28.
    if (auto* colleague = dynamic_cast<Tumbra::QXRColleague*>(extra))
        infos.push_back({ extraSlot, colleague });
    for (size_t i = 0; i < m_sliders.size(); ++i)
        infos.push_back({ m_sliderSlots[i], m_sliders[i].get() });
    mediator->registerColleagues(infos.data(), static_cast<int>(infos.size()));
    for (auto* label : m_handedLabels)
        mediator->addLabelComponent(label);
}

// Returns the first exact match, or null when no slider has that name, so callers must test the
// result.
DummySliderH* QXRParameterPanel::findSlider(const juce::String& name) const
{
    for (const auto& slider : m_sliders)
        if (slider->getName() == name)
            return slider.get();
    return nullptr;
}

juce::Label* QXRParameterPanel::findLabel(const juce::String& name) const
{
    for (const auto& label : m_labels)
        if (label->getName() == name)
            return label.get();
    return nullptr;
}

// ------------------------------------------------------------ detail view

QXRDetailParameterView::QXRDetailParameterView() : QXRParameterPanel(TUMBRA_QXR_IMAGE(qxr_019_expertBackground_png))
{
    // Bounds are x, y, width, height. The low slider starts at 107 and is 118 wide, so it ends at
    // 225, exactly where the high slider begins, and the two read as one band.
    addSliders({ { "sliderDetailEqLo", { 107, 13, 118, 10 }, 23 },
                 { "sliderDetailEqHi", { 225, 13, 118, 10 }, 24 },
                 { "sliderDetailDirection", { 376, 21, 118, 10 }, 25 },
                 { "sliderDetailWidth", { 376, 48, 118, 10 }, 26 },
                 { "sliderDetailGain", { 576, 21, 118, 10 }, 27 },
                 { "sliderDetailLoHiBoost", { 576, 48, 118, 10 }, 28 } });
    m_pAreaSelector = std::make_unique<AreaSelector>();
    addAndMakeVisible(*m_pAreaSelector);
    addLabels({ { "TextEditFreqLow", { 120, 29, 80, 14 }, -1 },
                { "TextEditFreqHi", { 244, 29, 80, 14 }, -1 },
                { "TextEditDirection", { 503, 19, 40, 14 }, -1 },
                { "TextEditWidth", { 503, 46, 40, 14 }, -1 },
                { "TextEditGain", { 703, 19, 40, 14 }, -1 },
                { "TextEditLoHiBoost", { 703, 47, 40, 14 }, -1 } },
              { "label text", "label text", "label", "label", "label", "label" });
    m_pMediator = nullptr;
    styleLabelsForEditor();
    for (auto& slider : m_sliders)
    {
        slider->setColour(juce::Slider::backgroundColourId, juce::Colour(0x00000000));
        slider->setColour(juce::Slider::thumbColourId, Tumbra::SelectedColour);
        slider->setColour(juce::Slider::trackColourId, Tumbra::SelectedColour);
    }
    // Tab runs slider, text, slider, text, area strip, then the pairs.
    juce::Component* order[] = { m_sliders[0].get(), m_labels[0].get(), m_sliders[1].get(), m_labels[1].get(),
                                 m_pAreaSelector.get(), m_sliders[2].get(), m_labels[2].get(), m_sliders[3].get(),
                                 m_labels[3].get(), m_sliders[4].get(), m_labels[4].get(), m_sliders[5].get(),
                                 m_labels[5].get() };
    // Focus order starts at 1 because JUCE takes 0 to mean that no explicit order was set. The
    // thirteen components here get 1 to 13.
    for (int i = 0; i < (int) std::size(order); ++i)
    {
        order[i]->setWantsKeyboardFocus(true);
        order[i]->setExplicitFocusOrder(i + 1);
    }
    for (auto& label : m_labels)
    {
        m_handedLabels.push_back(label.get());
        m_returnedLabels.push_back(label.get());
    }
    // Setting the size calls resized at once, which uses the area strip and both bounds lists, so
    // this stays after their creation.
    setSize(770, 80);
}

QXRDetailParameterView::~QXRDetailParameterView() = default;

void QXRDetailParameterView::resized()
{
    for (size_t i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setBounds(m_sliderBounds[i]);
    m_pAreaSelector->setBounds(107, 58, 237, 17);
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setBounds(m_labelBounds[i]);
}

void QXRDetailParameterView::setMediator(Tumbra::QXRMediator* mediator)
{
    m_pMediator = mediator;
    // A null mediator is stored but nothing is registered, and the destructor then skips taking
    // the fields back.
    if (mediator != nullptr)
        registerSliders(mediator, m_pAreaSelector.get(), 22);
}

// ------------------------------------------------------------ easy view

QXREasyParameterView::QXREasyParameterView() : QXRParameterPanel(TUMBRA_QXR_IMAGE(qxr_014_easyBackground_png))
{
    addSliders({ { "sliderEqLo", { 167, 36, 118, 10 }, 16 },
                 { "sliderEqHi", { 285, 36, 118, 10 }, 17 },
                 { "sliderEasyDirection", { 463, 36, 119, 10 }, 1 } });
    addLabels({ { "new label", { 592, 8, 150, 24 }, -1 },
                { "TextEditEasyDirection", { 482, 52, 80, 14 }, -1 },
                { "TextEditEasyFreqHi", { 303, 52, 80, 14 }, -1 },
                { "TextEditEasyFreqLow", { 185, 52, 80, 14 }, -1 } },
              { "label text", "label text", "label text", "label text" });
    m_pMediator = nullptr;
    styleLabelsForEditor();
    // The fields are stored in the reverse order of the sliders, after the hidden first one, so
    // slider i pairs with label 3 - i: the low slider 0 with label 3, the direction slider 2 with
    // label 1.
    juce::Component* order[] = { m_sliders[0].get(), m_labels[3].get(), m_sliders[1].get(),
                                 m_labels[2].get(), m_sliders[2].get(), m_labels[1].get() };
    for (int i = 0; i < (int) std::size(order); ++i)
    {
        order[i]->setWantsKeyboardFocus(true);
        order[i]->setExplicitFocusOrder(i + 1);
    }
    // This field is in neither list below, so the mediator never receives it from this panel.
    m_labels[0]->setVisible(false);
    m_handedLabels = { m_labels[3].get(), m_labels[2].get(), m_labels[1].get() };
    m_returnedLabels = { m_labels[1].get(), m_labels[2].get(), m_labels[3].get() };
    setSize(770, 80);
}

QXREasyParameterView::~QXREasyParameterView() = default;

void QXREasyParameterView::resized()
{
    for (size_t i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setBounds(m_sliderBounds[i]);
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setBounds(m_labelBounds[i]);
}

void QXREasyParameterView::setMediator(Tumbra::QXRMediator* mediator)
{
    m_pMediator = mediator;
    if (mediator != nullptr)
        registerSliders(mediator, nullptr, -1);
}

// ------------------------------------------------------------ toggled container

ToggledContainer::ToggledContainer() : m_parameters(std::make_unique<GenericParameter>())
{
    // Sets up the parameters before any view exists, with a count of 1, so that Value can be read
    // from the start.
    describe(1);
    addAndMakeVisible(m_switchRegion);
    // The region is a child and receives the click itself; listening to it brings the click to
    // this container's mouseDown.
    m_switchRegion.addMouseListener(this, true);
    setSize(770, 80);
}

ToggledContainer::~ToggledContainer()
{
    m_switchRegion.removeMouseListener(this);
}

// The maximum of Value is the number of views, not the last index: two views give 0 to 2, while
// the default of MaxValue is 1. selectNextComponent uses that maximum as its divisor, so the two
// must change together.
void ToggledContainer::describe(int count)
{
    const double n = count;
    const IParameter::ParameterDescription descriptions[] = {
        { "Value", 0, n, 0 }, { "MinValue", 0, n, 0 }, { "MaxValue", 0, n, n - 1 }
    };
    m_parameters->clearParameterDescriptions();
    m_parameters->addParameterDescriptions(descriptions, kNumIndices);
}

// An index that matches no view hides them all.
void ToggledContainer::showOnly(int index)
{
    for (int i = 0; i < static_cast<int>(m_views.size()); ++i)
        m_views[(size_t) i]->setVisible(i == index);
}

void ToggledContainer::addComponent(juce::Component* view)
{
    // Nulls are turned away here because showOnly and resized use the stored pointers untested.
    // The views are neither owned nor made children, so they must outlive their use here.
    if (view == nullptr)
        return;
    m_views.push_back(view);
    describe(static_cast<int>(m_views.size()));
    showOnly(static_cast<int>(m_parameters->getParameter(kValue)));
}

void ToggledContainer::selectNextComponent()
{
    const int v = static_cast<int>(m_parameters->getParameter(kValue));
    const int n = static_cast<int>(m_parameters->getParameterDescription(kValue)->maximum);
    // Wraps round after the last view: with two views, 0 goes to 1, and from 1 the sum 2 % 2 gives
    // 0. The test keeps a zero count from becoming a divisor.
    const int next = n > 0 ? (v + 1) % n : 0;
    double value = next;
    m_parameters->setParameter(kValue, value);
    showOnly(next);
    // Reported only after the new view is stored and shown; without a mediator the switch still
    // works locally.
    if (m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, 0, value);
}

void ToggledContainer::resized()
{
    m_switchRegion.setBounds(kSwitchRegion);
    // The views are not children, so their layout is rerun by a direct call; their own size and
    // position are left alone.
    for (auto* view : m_views)
        view->resized();
}

// Unlike a click, this does not report to the mediator, so a value written from there does not
// come back as a new report. The view is chosen from the stored value, read back after the write.
void ToggledContainer::setParameter(int index, double& value)
{
    m_parameters->setParameter(index, value);
    if (index == kValue)
        showOnly(static_cast<int>(m_parameters->getParameter(kValue)));
}
