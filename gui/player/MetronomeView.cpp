/*
 * Shows and edits the metronome's parameters, which are read from and written to the effect
 * manager, so the panel keeps no copy of its own. customize() builds the controls, resized()
 * places them, and update() copies the current values into them. User actions write a parameter
 * first and then refresh the controls from the manager. Tapped tempos come from TapTempo, which is
 * reset when the tempo is stepped or typed, so old taps never mix with a new tempo.
 */
#include "gui/player/MetronomeView.h"

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVNumberText.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <cmath>

namespace
{
using SidebarParts::loadImage;

CTUEffectManager* effects()
{
    return CTUEffectManager::sm_pInstance;
}

// Without an effect manager every parameter reads as 0, which the beat code takes as "no accent".
double metronomeValue(int param)
{
    auto* manager = effects();
    return manager != nullptr ? manager->GetParameter(MetronomeView::kGroup, param, -1) : 0.0;
}

void setMetronomeValue(int param, double value)
{
    if (auto* manager = effects())
        manager->SetParameter(MetronomeView::kGroup, param, value, -1, true);
}

// Zero means no accent; any other value is the first number of a pair in m_beatSets. This one
// value decides which of the two tables and captions applies.
int beat()
{
    return static_cast<int>(metronomeValue(MetronomeView::kBeat));
}
} // namespace

// --- TapTempo

bool TapTempo::Tap()
{
    if (m_now != nullptr)
        return TapAt(m_now(m_pClockContext));
    return TapAt(std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
}

// Stores the gap since the last tap in a ring and averages the gaps of the current series. Taps at
// 10.0, 10.5 and 11.0 s: the first gap of 10 s opens a series and returns false, the second
// averages one gap of 0.5 s and the third two, both giving 120.
bool TapTempo::TapAt(double now)
{
    const double gap = now - m_dLastTapTime;
    int c = m_iIntervalCount;
    // At a lowest tempo of 20 the limit is 60 / 20 + 1 = 4 seconds.
    if (gap > 60.0 / m_fLowestTempo + 1.0)
    {
        m_dIntervalSum = 0.0;
        for (auto& interval : m_adIntervals)
            interval = 0.0;
        m_iIntervalCount = 0;
        c = 0;
    }
    // The opening gap is stored too, but only to keep the ring position in step with the count.
    m_adIntervals[m_iWriteIndex % kRingSize] = gap;
    ++m_iWriteIndex;
    m_iIntervalCount = c + 1;
    m_dLastTapTime = now;
    // One tap has no gap to measure, so the tempo stays as it was.
    if (c < 1)
        return false;
    // The gap that began the series is never averaged: at most c gaps
    // follow it, and never more than the 14 newest.
    const int n = c < 15 ? c : kMaxAveraged;
    m_dIntervalSum = 0.0;
    // Walks backwards from the newest gap. The double modulo keeps the index within the ring even
    // if the difference were negative.
    for (int k = 0; k < n; ++k)
        m_dIntervalSum += m_adIntervals[((m_iWriteIndex - 1 - k) % kRingSize + kRingSize) % kRingSize];
    m_fTempo = static_cast<float>(60.0 / (m_dIntervalSum / n));
    m_dIntervalSum = 0.0;
    return true;
}

// Zeroing the count is what makes the next tap open a series, however soon it comes; it then
// returns false and the tempo given here stands until the tap after it.
void TapTempo::Reset(float tempo)
{
    m_dLastTapTime = 0.0;
    for (auto& interval : m_adIntervals)
        interval = 0.0;
    m_iIntervalCount = 0;
    m_dIntervalSum = 0.0;
    m_iWriteIndex = 0;
    m_fTempo = tempo;
}

// --- the selectors

const std::pair<int, int> MetronomeView::m_beatSets[kNumBeatSets] = {
    { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 },
};
// The order must match the captions "4", "8" and "16" in BeatSelector, since both are addressed by
// the same index.
const std::pair<int, int> MetronomeView::m_beatSets2[kNumBeatSets2] = { { 0, 0 }, { 0, 1 }, { 0, 4 } };

// The same index means different things in the two tables: 7 is { 1, 1 } with accent, but out of
// range without. An index outside the current table gives { -1, -1 }.
std::pair<int, int> MetronomeView::getBeatSet(int i)
{
    if (beat() != 0)
        return juce::isPositiveAndBelow(i, kNumBeatSets) ? m_beatSets[i] : std::pair<int, int> { -1, -1 };
    return juce::isPositiveAndBelow(i, kNumBeatSets2) ? m_beatSets2[i] : std::pair<int, int> { -1, -1 };
}

// Offers the beat patterns, with one caption list for each accent state. Item i of the list shown
// stands for pair i of getBeatSet(), so lists and tables must keep the same order and length.
class MetronomeView::BeatSelector : public SidebarTemplateSelector
{
public:
    BeatSelector()
    {
        // Parallel to m_beatSets. In the last four entries each beat covers two eighths, so { 3, 1
        // } is "6 / 8".
        const char* accented[] = { "2 / 4", "3 / 4", "4 / 4", "5 / 4", "6 / 4", "7 / 4",
                                   "8 / 4", "2 / 8", "4 / 8", "6 / 8", "8 / 8" };
        for (const auto* text : accented)
            m_withAccent.add({ text, text, {}, {}, {} });
        for (const auto* text : { "4", "8", "16" })
            m_withoutAccent.add({ text, text, {}, {}, {} });
        setNames(m_withAccent);
    }

    int getNumItems() const override { return beat() != 0 ? kNumBeatSets : kNumBeatSets2; }

    int getSelectedItem() const override
    {
        if (getNumItems() <= 0)
            return -1;
        // Both values must match a pair: beat 3 with rhythm 1 gives index 9, "6 / 8". A
        // combination in neither table gives -1 and leaves the captions as they are.
        const std::pair<int, int> current { beat(), static_cast<int>(metronomeValue(kRhythm)) };
        for (int i = 0; i < getNumItems(); ++i)
            if (getBeatSet(i) == current)
            {
                // The list shown follows the accent state.
                const_cast<BeatSelector*>(this)->setNames(current.first != 0 ? m_withAccent : m_withoutAccent);
                return i;
            }
        return -1;
    }

    void newItemSelected(int id) override
    {
        // Item ids start at 1. The pairs with accent all have a nonzero beat and those without all
        // have 0, so choosing an item never switches the accent.
        const auto set = getBeatSet(id - 1);
        if (set.first < 0)
            return;
        setMetronomeValue(kBeat, set.first);
        setMetronomeValue(kRhythm, set.second);
    }

private:
    juce::Array<NameSet> m_withAccent;
    juce::Array<NameSet> m_withoutAccent;
};

// Picks one sound family for the accent and the rhythm together. Item 1 stores 0 for the accent
// and 1 for the rhythm, item 3 stores 4 and 5.
class MetronomeView::SoundSelector : public SidebarTemplateSelector
{
public:
    SoundSelector()
    {
        // The text shown, then the part of the image names that differs between sounds.
        const char* names[][2] = { { "Click", "Click" },
                                   { "Side Stick", "SideStick" },
                                   { "Cowbell", "Cowbell" },
                                   { "Hi-Hat", "HiHat" } };
        juce::Array<NameSet> entries;
        for (const auto& name : names)
        {
            const juce::String key(name[1]);
            entries.add({ name[0], name[0], "ComboBoxMetronome" + key, "MenuIconMetronome" + key,
                          "MenuIconMetronome" + key + "Black" });
        }
        setNames(entries);
    }

    void customize() override { setLabelVisible(false); }
    int getNumItems() const override { return 4; }
    // Halving turns the stored accent sound back into an index: 4 gives 2, the third item.
    int getSelectedItem() const override { return static_cast<int>(metronomeValue(kAccentSound) * 0.5); }

    void newItemSelected(int id) override
    {
        // Sounds come in pairs, the accent's first.
        setMetronomeValue(kAccentSound, 2 * id - 2);
        // Four rhythm parameters, 6 to 9, receive the same sound.
        for (int param = kFirstRhythmSound; param < kFirstRhythmSound + 4; ++param)
            setMetronomeValue(param, 2 * id - 1);
    }
};

// --- MetronomeView

MetronomeView::MetronomeView() = default;

MetronomeView::~MetronomeView()
{
    // The slider exists only once customize() has run.
    if (m_pLevelSlider != nullptr)
        m_pLevelSlider->removeListener(this);
}

SidebarTemplateSelector& MetronomeView::beatSelector()
{
    return *m_pBeatSelector;
}

SidebarTemplateSelector& MetronomeView::soundSelector()
{
    return *m_pSoundSelector;
}

double MetronomeView::get(int param) const
{
    return metronomeValue(param);
}

void MetronomeView::set(int param, double value)
{
    setMetronomeValue(param, value);
}

// Applies the limits the effect manager reports for the tempo; without a manager the value passes
// unchanged.
double MetronomeView::clampTempo(double tempo) const
{
    if (m_pEffectManager == nullptr)
        return tempo;
    return juce::jlimit(m_pEffectManager->GetMinValue(kGroup, kTempo, -1, -1),
                        m_pEffectManager->GetMaxValue(kGroup, kTempo, -1, -1), tempo);
}

// Creates the controls and registers this view as their listener. It has to run before the
// accessors that return references to them are used.
void MetronomeView::customize()
{
    m_pTempoLabel = std::make_unique<DragValueEditLabel>(juce::String());
    SidebarParts::styleValueLabel(*m_pTempoLabel);
    // The label takes its limits from the same source as clampTempo(), so dragging and stepping
    // keep to one range.
    if (m_pEffectManager != nullptr)
        m_pTempoLabel->setRange(m_pEffectManager->GetMinValue(kGroup, kTempo, -1, -1),
                                m_pEffectManager->GetMaxValue(kGroup, kTempo, -1, -1),
                                m_pEffectManager->GetIntervalValue(kGroup, kTempo, -1, -1), 1.0);
    addAndMakeVisible(*m_pTempoLabel);
    m_pTempoLabel->addListener(this);

    m_pUpButton = SidebarParts::makeStepButton("CommonButtonUp", *this);
    m_pDownButton = SidebarParts::makeStepButton("CommonButtonDown", *this);
    addAndMakeVisible(*m_pUpButton);
    addAndMakeVisible(*m_pDownButton);

    m_cursor = SidebarParts::standardCursor();
    for (juce::Component* c : { static_cast<juce::Component*>(this), static_cast<juce::Component*>(m_pTempoLabel.get()),
                                static_cast<juce::Component*>(m_pUpButton.get()),
                                static_cast<juce::Component*>(m_pDownButton.get()) })
        c->setMouseCursor(m_cursor);

    m_pTapButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pTapButton->SetImage(loadImage("MetronomeButtonTap"), 1);
    m_pTapButton->setWantsKeyboardFocus(false);
    addAndMakeVisible(*m_pTapButton);
    m_pTapButton->addListener(this);

    m_pLevelSlider = std::make_unique<CTUSlider>(juce::String(), juce::Image(), juce::Image(), juce::Image());
    SidebarParts::setUpParameterSlider(*m_pLevelSlider, kGroup, kLevel, *this);
    addAndMakeVisible(*m_pLevelSlider);

    m_pAccentButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pAccentButton->SetImage(loadImage("MetronomeButtonAccent"), 2);
    m_pAccentButton->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFFBBBBBBu));
    m_pAccentButton->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF444444u));
    m_pAccentButton->setWantsKeyboardFocus(false);
    addAndMakeVisible(*m_pAccentButton);
    m_pAccentButton->addListener(this);

    // This also puts back the default clock, so a clock set through setClock() has to be set after
    // this call.
    m_tapTempo = TapTempo();

    m_pBeatSelector = std::make_unique<BeatSelector>();
    addAndMakeVisible(*m_pBeatSelector);
    m_pBeatSelector->initialize();
    m_pSoundSelector = std::make_unique<SoundSelector>();
    addAndMakeVisible(*m_pSoundSelector);
    m_pSoundSelector->initialize();
}

void MetronomeView::resized()
{
    SidebarTemplateView::resized();
    // Before customize() has run there are no controls to place.
    if (m_pTempoLabel == nullptr)
        return;
    m_pTempoLabel->setBounds(56, 44, 60, 18);
    m_pUpButton->setTopLeftPosition(116, 46);
    m_pDownButton->setTopLeftPosition(116, 54);
    m_pTapButton->setTopLeftPosition(138, 43);
    m_pAccentButton->setTopLeftPosition(138, 66);
    m_pBeatSelector->setBounds(56, 67, 74, 17);
    m_pLevelSlider->setBounds(56, 90, 129, 15);
    m_pSoundSelector->setBounds(56, 110, 127, 20);
    update();
}

// Copies the manager's values into the controls. The notifications are switched off for the
// label's text and the slider, so showing a value does not write it back.
void MetronomeView::update()
{
    SidebarTemplateView::update();
    if (m_pTempoLabel == nullptr || m_pEffectManager == nullptr)
        return;
    const double tempo = get(kTempo);
    auto text = m_pEffectManager->GetParameterString(kGroup, kTempo, -1);
    // One decimal always: "99.50" shows as "99.5".
    if (tempo < 100.0 && text.length() == 5)
        text = text.dropLastCharacters(1);
    m_pTempoLabel->setText(text, juce::dontSendNotification);
    m_pTempoLabel->setValue(tempo, false);
    // Set a second time so that this text is what remains, whatever setValue() does to the label.
    m_pTempoLabel->setText(text, juce::dontSendNotification);

    m_pLevelSlider->setValue(get(kLevel), juce::dontSendNotification);
    m_pLevelSlider->setTooltip(m_pEffectManager->GetParameterString(kGroup, kLevel, -1));
    m_pBeatSelector->update();
    // accentClicked() reads this state to learn whether the accent is on, so it has to follow the
    // beat.
    m_pAccentButton->SetState(beat() > 0 ? 1 : 0);
}

void MetronomeView::updatePowerButton()
{
    if (auto* button = getPowerButton())
        button->SetState(static_cast<int>(get(kStart)));
}

void MetronomeView::powerButtonClicked(juce::Button* button)
{
    auto* power = dynamic_cast<CTUTextButton*>(button);
    if (power == nullptr)
        return;
    // Read before the parameter is written: that write may notify listeners, and the choice must
    // not depend on what they do to the button.
    const int state = power->GetState();
    set(kStart, state != 0 ? 0.0 : 1.0);
    power->SetState(state != 0 ? 0 : 1);
}

void MetronomeView::buttonClicked(juce::Button* button)
{
    if (button == m_pUpButton.get() || button == m_pDownButton.get())
    {
        // Slightly more than a half, so that rounding moves on from a whole number: 120 goes up to
        // 121 and down to 119. From 120.4, up gives 121 and down gives 120.
        const double step = button == m_pUpButton.get() ? 0.51 : -0.51;
        // Nearest integer, halves to the even neighbour.
        const double tempo = clampTempo(std::nearbyint(get(kTempo) + step));
        set(kTempo, tempo);
        m_tapTempo.Reset(static_cast<float>(tempo));
    }
    else if (button == m_pTapButton.get())
    {
        // The first tap of a series gives no tempo, so the parameter is left alone.
        if (m_tapTempo.Tap())
            set(kTempo, clampTempo(m_tapTempo.getTempo()));
    }
    else if (button == m_pAccentButton.get())
    {
        accentClicked();
    }
    else
    {
        // Other buttons belong to the base class and skip the update below.
        SidebarTemplateView::buttonClicked(button);
        return;
    }
    update();
}

// Switches the accent by setting the beat to zero or back. From "6 / 8", the pair { 3, 1 }, the
// first click remembers the pair and sets the beat to 0; the rhythm stays 1, so the selector shows
// "8". The next click restores { 3, 1 }.
void MetronomeView::accentClicked()
{
    if (m_pEffectManager == nullptr)
        return;
    // Taken before any write, because the index refers to the table of the current accent state.
    const int selected = m_pBeatSelector->getSelectedItem();
    // A reference into the effect manager, so what is assigned here is kept there and not in this
    // view.
    auto& remembered = m_pEffectManager->GetMetronomeSettings();
    if (m_pAccentButton->GetState() != 0)
    {
        // With no matching pattern an earlier remembered pair is kept.
        if (juce::isPositiveAndBelow(selected, kNumBeatSets))
        {
            remembered.m_iBeat = m_beatSets[selected].first;
            remembered.m_iRhythm = m_beatSets[selected].second;
        }
        set(kBeat, 0.0);
        return;
    }
    // A negative number marks an empty memory. The pair is used once and cleared; without one, the
    // selected index picks a beat from m_beatSets and the rhythm stays.
    if (remembered.m_iBeat >= 0 && remembered.m_iRhythm >= 0)
    {
        set(kBeat, remembered.m_iBeat);
        set(kRhythm, remembered.m_iRhythm);
        remembered = { -1, -1 };
    }
    else if (juce::isPositiveAndBelow(selected, kNumBeatSets))
    {
        set(kBeat, m_beatSets[selected].first);
    }
}

void MetronomeView::sliderValueChanged(juce::Slider* slider)
{
    if (slider != m_pLevelSlider.get() || m_pEffectManager == nullptr)
        return;
    set(kLevel, static_cast<float>(slider->getValue()));
    // Read back after the write, so the tooltip shows the manager's own text for the new level.
    m_pLevelSlider->setTooltip(m_pEffectManager->GetParameterString(kGroup, kLevel, -1));
}

void MetronomeView::labelTextChanged(juce::Label* label)
{
    if (label != m_pTempoLabel.get())
        return;
    // "nan" and "inf" count as text that is no number: 0, then clamped.
    const auto typed = static_cast<float>(CGRVNumberText::ReadReal(label->getText()).value_or(0.0));
    const double tempo = clampTempo(typed) + 0.01;
    set(kTempo, tempo);
    // Taps made before the typed tempo must not count towards the next series.
    m_tapTempo.Reset(static_cast<float>(tempo));
    update();
    // The label rewrites its own text after its editor closes; the posted
    // refresh leaves it showing the tempo with one decimal.
    refresh(true);
}

void MetronomeView::OnTUEffectMetronomeProgramChanged(CTUEffectManager*)
{
    refresh(true);
}

void MetronomeView::OnTUEffectSetParameterSend(CTUEffectManager*, int group, int parameter, int, double, double)
{
    // Of the single parameter changes, only on/off triggers a refresh here.
    if (group == kGroup && parameter == kStart)
        refresh(true);
}
