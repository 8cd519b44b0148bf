/*
 * Runs the header strip: two level meters, the editor page buttons, the pan and music knobs, the
 * pan link and the panic button. The constructor only loads pictures; initialize builds the
 * controls and joins the managers, and until then resized and update return at once. A knob moved
 * by the user reaches the effect manager through sliderValueChanged, while update copies the
 * manager's values back to the knobs without notification. With the link on, update and the
 * isolation notifications compute the guitar pan through applyPanLink and overwrite the stored
 * one.
 */
#include "app/shell/HeaderView.h"

#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioDeviceManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"

namespace
{
// These three names together address one preference, the pan link. It is written as 0 or 1 in
// buttonClicked and counts as off when it is not set or there are no preferences.
constexpr const char* kLinkSection = "QXRHelper";
constexpr const char* kLinkParam = "Settings";
constexpr const char* kLinkAttribute = "PanLink";

juce::Image loadImage(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    // Without the resource object the image is invalid; paint tests for that before it draws.
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}

juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
}

CTUEffectManager* effects()
{
    return CTUEffectManager::sm_pInstance;
}

// Uses the child's present height, so the child must have its size first. A child 30 high in a
// strip of 51 lands at y = 10, as the division truncates.
void centreVertically(juce::Component& child, int x, int height)
{
    child.setTopLeftPosition(x, (height - child.getHeight()) / 2);
}
} // namespace

namespace Tumbra
{
HeaderView::HeaderView()
{
    m_backgroundImage = loadImage("BackgroundHeader");
    m_musicLabelImage = loadImage("LabelMusic");
}

HeaderView::~HeaderView()
{
    // The listeners are joined only in initialize, so a view that never got that far has nothing
    // to leave.
    if (m_bInitialized)
    {
        if (auto* gui = GuiManager::sm_pInstance)
            gui->RemoveListener(this);
        if (auto* manager = effects())
            manager->RemoveListener(this);
    }
}

bool HeaderView::isPanLinkOn()
{
    auto* preferences = Preferences::sm_pInstance;
    return preferences != nullptr && preferences->GetBoolAttribute(kLinkSection, kLinkParam, kLinkAttribute, false);
}

int HeaderView::panLinkValue(double direction, int mode)
{
    const float f = static_cast<float>((direction + 2.0) * 0.25);
    // The curve's two factors are single-precision constants multiplied in
    // double precision; its square and itself are rounded to single before
    // they are added.
    const double scale = static_cast<double>(10.0f / 3.0f) * static_cast<double>(1.46f);
    const auto curve = [scale](double side) {
        // Only the part above 0.5 counts: 0.5 and less give 0, 0.55 gives 0.1 and 1 gives 1.
        const double l = juce::jlimit(0.0, 1.0, (side - 0.5) * 2.0);
        const double m = l * scale;
        return static_cast<float>(m * m) + static_cast<float>(m);
    };
    // Mode 3 can only raise this centre value and mode 2 can only lower it, since the curve is
    // never negative. In every other mode it stays 0.5, whatever the direction.
    float h = 0.5f;
    if (mode == 3)
        h = curve(f) * 0.5f * 0.5f + 0.5f;
    else if (mode == 2)
        h = 0.5f - curve(1.0 - f) * 0.5f * 0.5f;
    // The small offset pulls whole numbers just below themselves before the truncation, so the
    // centre, 0.5 * 128 = 64, becomes 63.
    const double v = static_cast<double>(h) * 128.0 - 0.00390625;
    // Out-of-range curves are clamped before the truncation, which also keeps
    // the conversion defined.
    return static_cast<int>(juce::jlimit(0.0, 127.0, v));
}

void HeaderView::initialize()
{
    m_apLevelMeters[0] = std::make_unique<LevelMeterHolderGuitar>();
    m_apLevelMeters[1] = std::make_unique<LevelMeterHolderMaster>();
    for (auto& meter : m_apLevelMeters)
    {
        addAndMakeVisible(*meter);
        meter->initialize();
    }

    const char* editorStrips[] = { "EditorButtonEffect", "EditorButtonQXR" };
    for (int i = 0; i < 2; ++i)
    {
        auto& button = m_apEditorButtons[i];
        button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        button->SetImage(loadImage(editorStrips[i]), 2);
        // The controls in this strip refuse keyboard focus, so that clicking one does not make it
        // the target of key presses.
        button->setWantsKeyboardFocus(false);
        addAndMakeVisible(*button);
        button->addListener(this);
    }

    auto* manager = effects();
    m_pPanKnob = std::make_unique<CTUKnob>(juce::String(), juce::Image(), 0);
    m_pPanKnob->setSize(30, 30);
    {
        const auto range = manager != nullptr ? manager->getRange(kMixerGroup, kGuitarPanParam, -1, -1)
                                              : std::array<double, 3> { 0.0, 0.0, 0.0 };
        // A JUCE slider range needs a maximum above its minimum. The zeros used without a manager
        // fail this test, and the knob then keeps the range it was built with.
        if (range[1] > range[0])
            m_pPanKnob->setRange(range[0], range[1], range[2]);
        const double initial =
            manager != nullptr ? manager->GetInitValue(kMixerGroup, kGuitarPanParam, -1, -1) : 0.0;
        // A double click, or a single click with Alt held, returns the knob to this initial value.
        m_pPanKnob->setDoubleClickReturnValue(true, initial, juce::ModifierKeys::altModifier);
    }
    m_pPanKnob->setSliderStyle(juce::Slider::Rotary);
    m_pPanKnob->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    m_pPanKnob->setCentreOrigin(true);
    m_pPanKnob->setWantsKeyboardFocus(false);
    addAndMakeVisible(*m_pPanKnob);
    m_pPanKnob->addListener(this);

    m_pMusicKnob = std::make_unique<CTUKnob>(juce::String(), juce::Image(), 0);
    m_pMusicKnob->setSize(30, 30);
    m_pMusicKnob->setRange(0.0, 1.0, 0.0001);
    m_pMusicKnob->setDoubleClickReturnValue(
        true, manager != nullptr ? manager->GetInitValue(kMixerGroup, kMusicLevelParam, -1, -1) : 0.0,
        juce::ModifierKeys::altModifier);
    // This tunes the velocity mode without switching it on; holding Ctrl, Alt or Command during a
    // drag swaps to it.
    m_pMusicKnob->setVelocityModeParameters(2.0, 3, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    m_pMusicKnob->setDragHint(true);
    m_pMusicKnob->setWantsKeyboardFocus(false);
    addAndMakeVisible(*m_pMusicKnob);
    m_pMusicKnob->addListener(this);

    m_pLinkButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pLinkButton->SetImage(loadImage("ButtonQXRLink"), 2);
    m_pLinkButton->setWantsKeyboardFocus(false);
    m_pLinkButton->setTooltip(localized("QXRLink"));
    addAndMakeVisible(*m_pLinkButton);
    m_pLinkButton->addListener(this);

    m_pPanicButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pPanicButton->SetImage(loadImage("HeaderButtonPanic"), 1);
    m_pPanicButton->setWantsKeyboardFocus(false);
    m_pPanicButton->setTooltip(localized("Panic"));
    addAndMakeVisible(*m_pPanicButton);
    m_pPanicButton->addListener(this);

    // The notifications can lead to applyPanLink, which uses the pan knob without testing
    // m_bInitialized, so the managers are joined only once the controls exist.
    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
    if (manager != nullptr)
        manager->AddListener(this);
    // Set when all controls exist but before setSize, because the resized call that follows from
    // it would otherwise return without placing anything.
    m_bInitialized = true;
    setSize(kWidth, kHeight);

    // Each position builds on the right edge of the control before it, so the order matters.
    // resized does not move these three; it places the controls that depend on the width.
    centreVertically(guitarMeter(), 11, kHeight);
    centreVertically(*m_pPanKnob, guitarMeter().getRight() - 5, kHeight);
    centreVertically(*m_pLinkButton, m_pPanKnob->getRight() + 5, kHeight);
    update();
}

void HeaderView::resized()
{
    if (!m_bInitialized)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const int masterX = w - masterMeter().getWidth() - 10;
    centreVertically(masterMeter(), masterX, h);
    auto& effectPage = effectButton();
    auto& qxrPage = qxrButton();
    // The page buttons leave a gap of 8 pixels around the middle. With a width of 1000 and buttons
    // 80 wide, the effect button covers 416 to 496 and the other starts at 504.
    centreVertically(effectPage, w / 2 - 4 - effectPage.getWidth(), h);
    centreVertically(qxrPage, w / 2 + 4 + effectPage.getWidth() - qxrPage.getWidth(), h);
    centreVertically(*m_pMusicKnob, masterX - m_pMusicKnob->getWidth() - 13, h);
    centreVertically(*m_pPanicButton, masterX + 154, h);
}

void HeaderView::paint(juce::Graphics& g)
{
    // The picture is repeated across the width. The validity test also keeps the step above 0,
    // without which the loop would not end.
    if (m_backgroundImage.isValid())
        for (int x = 0; x < getWidth(); x += m_backgroundImage.getWidth())
            g.drawImageAt(m_backgroundImage, x, 0);
    if (m_bInitialized && m_musicLabelImage.isValid())
    {
        // The knob stands 13 pixels left of the meter and this sum uses 15, so the label ends 2
        // pixels before the knob.
        const int x = masterMeter().getX() - m_musicLabelImage.getWidth() - m_pMusicKnob->getWidth() - 15;
        g.drawImageAt(m_musicLabelImage, x, (getHeight() - m_musicLabelImage.getHeight()) / 2);
    }
}

void HeaderView::update()
{
    if (!m_bInitialized)
        return;
    auto* gui = GuiManager::sm_pInstance;
    // Both pages are switched off first; then editor 1 lights the QXR button and any other value
    // the effect button. Without a GUI manager neither is lit.
    effectButton().SetState(0);
    qxrButton().SetState(0);
    if (gui != nullptr)
        (gui->getEditor() == 1 ? qxrButton() : effectButton()).SetState(1);

    for (auto& meter : m_apLevelMeters)
        meter->refresh();

    const bool link = isPanLinkOn();
    m_pLinkButton->SetState(link ? 1 : 0);
    // Done before the knobs are read below, so that they show the linked pan. With the link on,
    // even a plain refresh therefore writes the pan parameter.
    if (link)
        applyPanLink(isolationDirection());

    const auto style = GuiManager::knobSliderStyle(gui != nullptr ? gui->getKnobMode(true) : 0);
    if (auto* manager = effects())
    {
        // Without notification the refresh does not come back through sliderValueChanged as if the
        // user had turned the knob.
        m_pPanKnob->juce::Slider::setValue(manager->GetParameter(kMixerGroup, kGuitarPanParam, -1),
                                           juce::dontSendNotification);
        m_pPanKnob->setTooltip(manager->GetParameterString(kMixerGroup, kGuitarPanParam, -1));
        m_pMusicKnob->juce::Slider::setValue(manager->GetParameter(kMixerGroup, kMusicLevelParam, -1),
                                             juce::dontSendNotification);
        m_pMusicKnob->setTooltip(manager->GetParameterString(kMixerGroup, kMusicLevelParam, 1));
    }
    m_pPanKnob->setSliderStyle(style);
    m_pPanKnob->setColour(juce::Slider::rotarySliderFillColourId, link ? SelectedColour : juce::Colours::white);
    m_pMusicKnob->setSliderStyle(style);
}

double HeaderView::isolationDirection() const
{
    auto* manager = effects();
    return manager != nullptr ? manager->GetParameter(kIsolationGroup, kIsolationDirectionParam, -1) : 0.0;
}

void HeaderView::applyPanLink(double direction)
{
    auto* manager = effects();
    if (manager == nullptr)
        return;
    const int mode = static_cast<int>(manager->GetParameter(kIsolationGroup, kIsolationModeParam, -1));
    const int pan = panLinkValue(direction, mode);
    m_pPanKnob->juce::Slider::setValue(pan, juce::dontSendNotification);
    manager->SetParameter(kMixerGroup, kGuitarPanParam, pan, -1, true);
    m_pPanKnob->setTooltip(manager->GetParameterString(kMixerGroup, kGuitarPanParam, 1));
}

// Receives the message posted by OnTUEffectQXRProgramChanged and refreshes everything; the command
// number is ignored.
void HeaderView::handleCommandMessage(int)
{
    repaint();
    resized();
    update();
}

void HeaderView::editorChanged()
{
    update();
}

void HeaderView::knobModeChanged()
{
    update();
}

void HeaderView::OnTUEffectQXRDirectionChanged(CTUEffectManager*, double direction)
{
    if (isPanLinkOn())
        applyPanLink(direction);
}

void HeaderView::OnTUEffectQXRCurveChanged(CTUEffectManager*, double)
{
    // The value passed in is ignored: the direction is read from the manager again, and
    // applyPanLink reads the mode.
    if (isPanLinkOn())
        applyPanLink(isolationDirection());
}

void HeaderView::OnTUEffectQXRProgramChanged(CTUEffectManager*)
{
    // The program may change on another thread: refresh on the message thread.
    postCommandMessage(0);
}

void HeaderView::buttonClicked(juce::Button* button)
{
    auto* gui = GuiManager::sm_pInstance;
    if (button == &effectButton() || button == &qxrButton())
    {
        if (gui != nullptr)
            gui->setEditor(button == &effectButton() ? 0 : 1);
        return;
    }
    if (button == m_pLinkButton.get())
    {
        // Taken before anything changes. The button's state stands for the stored setting, because
        // update sets it from the preference.
        const bool wasOn = m_pLinkButton->GetState() != 0;
        if (auto* preferences = Preferences::sm_pInstance)
            preferences->SetAttribute(kLinkSection, kLinkParam, kLinkAttribute, wasOn ? 0 : 1);
        // Switching the link off returns the pan to its initial value. Switching it on needs no
        // step here, since the update below finds the new preference and applies the link.
        if (wasOn)
            if (auto* manager = effects())
                manager->SetParameter(kMixerGroup, kGuitarPanParam,
                                      manager->GetInitValue(kMixerGroup, kGuitarPanParam, -1, -1), -1, true);
        update();
        return;
    }
    if (button == m_pPanicButton.get())
        if (auto* device = CTUAudioDeviceManager::sm_pInstance)
            device->panic();
}

void HeaderView::sliderValueChanged(juce::Slider* slider)
{
    // The value is rounded to single precision and widened again, so a slider at 0.1 passes on
    // about 0.1000000015.
    const double value = static_cast<float>(slider->getValue());
    auto* manager = effects();
    if (slider == m_pPanKnob.get() && manager != nullptr)
    {
        manager->SetParameter(kMixerGroup, kGuitarPanParam, value, -1, true);
        m_pPanKnob->setTooltip(manager->GetParameterString(kMixerGroup, kGuitarPanParam, -1));
    }
    else if (slider == m_pMusicKnob.get() && manager != nullptr)
    {
        manager->SetParameter(kMixerGroup, kMusicLevelParam, value, -1, true);
        m_pMusicKnob->setTooltip(manager->GetParameterString(kMixerGroup, kMusicLevelParam, 1));
    }
    else if (auto* knob = dynamic_cast<CTUKnob*>(slider))
        knob->setTooltip({});
}
} // namespace Tumbra
