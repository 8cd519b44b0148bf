/*
 * Shows one mixer level as a label, a knob and a column of segmented meters. initialize() creates
 * the parts and registers for notices; after that guiIdle100() polls getValues(), through which
 * each concrete holder picks its mixer parameters. Turning the knob writes to the effect manager,
 * and updateKnob() brings the manager's value back to the knob. Without an effect manager the
 * meters read 0 and the knob keeps its value.
 */
#include "gui/player/LevelMeterHolder.h"

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUKnob.h"

namespace Tumbra
{
namespace
{
// Without a resource store this is a null image, which has zero size and draws nothing, so layout
// and painting still work.
juce::Image loadImage(const juce::String& name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}

// Reads consecutive parameters: first 10 and count 2 give 10 and 11. The result has count entries
// even without a manager, each then 0.0.
std::vector<double> mixerValues(int first, int count)
{
    std::vector<double> values(static_cast<size_t>(count), 0.0);
    if (auto* manager = CTUEffectManager::sm_pInstance)
        for (int i = 0; i < count; ++i)
            values[static_cast<size_t>(i)] = manager->GetDspValue(LevelMeterHolderBase::kMixerGroup, first + i, -1);
    return values;
}
} // namespace

std::vector<double> LevelMeterHolderGuitar::getValues() const
{
    return mixerValues(0, 2);
}

std::vector<double> LevelMeterHolderMaster::getValues() const
{
    return mixerValues(10, 2);
}

LevelMeterHolderBase::~LevelMeterHolderBase()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    // The flag records that a GUI manager existed in initialize(); the instance is looked up again
    // because it may be gone by now.
    if (m_bRegistered)
        if (auto* gui = GuiManager::sm_pInstance)
            gui->RemoveListener(this);
    if (m_pKnob != nullptr)
        m_pKnob->removeListener(this);
    m_apMeters.clear();
    m_pKnob.reset();
}

// Call it once: a second call would append another set of meters to those already there.
void LevelMeterHolderBase::initialize()
{
    const auto off = loadImage("LevelMeterOff");
    const auto on = loadImage("LevelMeterOn");
    for (int i = 0; i < getNumMeters(); ++i)
    {
        m_apMeters.push_back(std::make_unique<SegmentedLevelMeter>(off, on, kNumSegments));
        addAndMakeVisible(*m_apMeters.back());
    }

    auto* manager = CTUEffectManager::sm_pInstance;
    m_pKnob = std::make_unique<CTUKnob>(juce::String(), juce::Image(), 0);
    m_pKnob->setSize(30, 30);
    m_pKnob->setRange(0.0, 1.0, 0.0001);
    m_pKnob->setDragHint(true);
    m_pKnob->setSliderStyle(juce::Slider::Rotary);
    m_pKnob->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    const double initial =
        manager != nullptr ? manager->GetInitValue(kMixerGroup, getLevelParamIndex(), -1, -1) : 0.0;
    // A double-click, or a click with alt held, returns the knob to the mixer's initial value.
    m_pKnob->setDoubleClickReturnValue(true, initial, juce::ModifierKeys::altModifier);
    m_pKnob->setWantsKeyboardFocus(false);
    addAndMakeVisible(*m_pKnob);
    m_pKnob->addListener(this);

    m_backImage = loadImage("LevelMeterBack");
    m_labelImage = loadImage(getImageLabelName());
    // Needs the knob and both images first. With a 60-pixel label and a 100-pixel back image the
    // width is 60 + 30 + 100 + 27 = 217, and paint() puts the back image at x 98 to 198.
    setSize(m_labelImage.getWidth() + m_pKnob->getWidth() + m_backImage.getWidth() + 27, 40);

    updateKnob();
    if (auto* gui = GuiManager::sm_pInstance)
    {
        gui->AddListener(this);
        m_bRegistered = true;
    }
    m_pPlayer = PlayerAreaPlayer::instance;
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
}

void LevelMeterHolderBase::updateKnob()
{
    if (m_pKnob == nullptr)
        return;
    const int mode = GuiManager::sm_pInstance != nullptr ? GuiManager::sm_pInstance->getKnobMode(true) : 0;
    m_pKnob->setSliderStyle(GuiManager::knobSliderStyle(mode));
    // The qualified call uses juce::Slider's own setValue() even if CTUKnob declares another. A
    // changed value comes back later through sliderValueChanged(), which also sets the tooltip.
    if (auto* manager = CTUEffectManager::sm_pInstance)
        m_pKnob->juce::Slider::setValue(manager->GetParameter(kMixerGroup, getLevelParamIndex(), -1),
                                        juce::sendNotificationAsync);
}

void LevelMeterHolderBase::refresh()
{
    updateKnob();
    repaint();
    // Called directly, since JUCE calls it by itself only when the size changes.
    resized();
}

void LevelMeterHolderBase::knobModeChanged()
{
    updateKnob();
}

void LevelMeterHolderBase::sliderValueChanged(juce::Slider* slider)
{
    if (slider != m_pKnob.get())
        return;
    auto* manager = CTUEffectManager::sm_pInstance;
    if (manager == nullptr)
        return;
    manager->SetParameter(kMixerGroup, getLevelParamIndex(), static_cast<float>(slider->getValue()), -1, true);
    // Read back after the set, so the tooltip gives the manager's own text for the stored value.
    m_pKnob->setTooltip(manager->GetParameterString(kMixerGroup, getLevelParamIndex(), -1));
}

void LevelMeterHolderBase::guiIdle100()
{
    // Reads and clears the request in one step, so one made just afterwards is kept for the next
    // pass.
    if (m_bResetPending.exchange(false))
    {
        for (auto& meter : m_apMeters)
            meter->reset();
    }
    const auto values = getValues();
    // Stops at the shorter of the two, so a holder may have fewer meters than values.
    for (size_t i = 0; i < m_apMeters.size() && i < values.size(); ++i)
        m_apMeters[i]->setValue(values[i]);
}

void LevelMeterHolderBase::paint(juce::Graphics& g)
{
    const int h = getHeight();
    g.drawImageAt(m_labelImage, 0, (h - m_labelImage.getHeight()) / 2);
    const int knobWidth = m_pKnob != nullptr ? m_pKnob->getWidth() : 0;
    g.drawImageAt(m_backImage, m_labelImage.getWidth() + knobWidth + 8, (h - m_backImage.getHeight()) / 2);
}

void LevelMeterHolderBase::resized()
{
    if (m_pKnob == nullptr)
        return;
    const int h = getHeight();
    const int labelWidth = m_labelImage.getWidth();
    m_pKnob->setTopLeftPosition(labelWidth + 4, (h - m_pKnob->getHeight()) / 2);
    if (m_apMeters.empty())
        return;
    // Three pixels inside the back image, which paint() draws at label + knob + 8; the two offsets
    // belong together.
    const int x = labelWidth + m_pKnob->getWidth() + 11;
    const int n = static_cast<int>(m_apMeters.size());
    // Centres the column, taking all meters to be as high as the first. Two meters of 10 in a
    // height of 40 give b = 17 / 2 = 8, so they start at y 9 and 21.
    const int b = (h - n * m_apMeters[0]->getHeight() - 3) / 2;
    // The second meter sits at b + (first height) + 3; further ones keep
    // the same 2-pixel gap below the meter before them instead of piling up
    // at one place.
    int y = b + 1;
    for (auto& meter : m_apMeters)
    {
        meter->setTopLeftPosition(x, y);
        y += meter->getHeight() + 2;
    }
}
} // namespace Tumbra
