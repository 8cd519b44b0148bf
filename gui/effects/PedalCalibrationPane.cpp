/*
 * Draws a pedal level meter and runs a four-step pedal calibration, numbered 0 to 3. The step
 * decides where a raw reading from the device goes: the maximum in step 1, the minimum in step 2,
 * nowhere otherwise. Leaving step 2 hands the readings to the device, and step 3 reports success
 * or an error. The readings are atomics because they arrive on the interface's thread, while
 * buttons, texts and pictures follow the step on the pane's side. close() ends the dialog and
 * leads to the pane's deletion.
 */
#include "gui/effects/PedalCalibrationPane.h"

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioDeviceManager.h"
#include "foundation/GRVImageDecoder.h"
#include "foundation/GRVResource.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "resources/tools/artwork/CompiledArtwork.h"

namespace
{
constexpr juce::uint32 kButtonColour = 0xFFBBBBBB;
constexpr juce::uint32 kPressedColour = 0xFF444444;
constexpr int kNumSteps = 4;

void dressButton(CTUTextButton& button)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kPressedColour));
    button.setColour(juce::TextButton::textColourOnId, Tumbra::TextColour);
}
} // namespace

// ---------------------------------------------------------------- meter

CTUExpPedalMeter::CTUExpPedalMeter() : juce::Component("ExpPedalMeter")
{
    m_led = CGRVImageDecoder::Decode(BinaryData::expPedalMeterLed_png,
                                     static_cast<std::size_t>(BinaryData::expPedalMeterLed_pngSize));
    if (auto* resource = CGRVResource::sm_pInstance)
        m_background = resource->LoadImage("ExpPedalMeterBack", "png");
    setSize(kWidth, kHeight);
}

// Values outside 0 to 127 are clamped, and the fraction is cut off, not rounded: 127 lights all
// kSegments, while 126 leaves at least the top one dark.
void CTUExpPedalMeter::SetValue(int value)
{
    const int clamped = juce::jlimit(0, 127, value);
    m_iNumLit = (int) ((double) clamped / 127.0 * kSegments);
    repaint();
}

void CTUExpPedalMeter::paint(juce::Graphics& g)
{
    // A disabled meter is drawn at half strength, background and lit segments alike.
    g.setOpacity(isEnabled() ? 1.0f : 0.5f);
    if (m_background.isValid())
        g.drawImage(m_background, getLocalBounds().toFloat());
    if (!m_led.isValid())
        return;
    // Segments stack upwards from the bottom, 2 pixels apart: the first at height - 4, the second
    // at height - 6.
    for (int i = 0; i < m_iNumLit; ++i)
        g.drawImageAt(m_led, 2, getHeight() - 4 - 2 * i);
}

// ---------------------------------------------------------------- calibration

CTUPedalCalibrationPane::CTUPedalCalibrationPane(CTUAudioDeviceManager* device)
    : juce::Component("TUPedalCalibrationPane"),
      m_pResource(CGRVResource::sm_pInstance),
      m_pGuiManager(GuiManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pDevice(device != nullptr ? device : CTUAudioDeviceManager::sm_pInstance)
{
}

// The listeners go first, so no reading or refresh can reach the pane while it is torn down.
// uninitialize() then gives the menu bar back if that is still due.
CTUPedalCalibrationPane::~CTUPedalCalibrationPane()
{
    Tumbra::removeListenerLocked<CTUAudioDeviceListener>(m_pDevice, this);
    Tumbra::removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    uninitialize();
}

juce::String CTUPedalCalibrationPane::text(const char* key) const
{
    return m_pResource != nullptr ? m_pResource->GetLocalizedString(key) : juce::String();
}

void CTUPedalCalibrationPane::initialize(const juce::String&)
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    m_pNote = std::make_unique<CTULabel>("LabelNote", "...");
    m_pNote->setFont(juce::Font(14.0f, juce::Font::plain));
    m_pNote->setJustificationType(juce::Justification::topLeft);
    m_pNote->setEditable(false);
    m_pNote->setColour(juce::Label::textColourId, Tumbra::TextColour);
    m_pNote->setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    m_pNote->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    // A scale of 1 keeps the label from squeezing long text to fit.
    m_pNote->setMinimumHorizontalScale(1.0f);
    addAndMakeVisible(*m_pNote);

    m_pNext = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    dressButton(*m_pNext);
    m_pNext->setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    m_pNext->addListener(this);
    addAndMakeVisible(*m_pNext);

    m_pClose = std::make_unique<CTUTextButton>("ButtonClose", juce::String());
    if (m_pResource != nullptr)
        m_pClose->SetImage(m_pResource->LoadImage("CommonButtonClose", "png"), 1);
    m_pClose->setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    dressButton(*m_pClose);
    m_pClose->setWantsKeyboardFocus(false);
    m_pClose->addListener(this);
    addAndMakeVisible(*m_pClose);

    m_pCancel = std::make_unique<CTUTextButton>("ButtonCancelRedo", juce::String());
    m_pCancel->SetImage(m_cancelStrip, 1);
    dressButton(*m_pCancel);
    m_pCancel->setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    m_pCancel->addListener(this);
    addAndMakeVisible(*m_pCancel);

    if (m_pResource != nullptr)
    {
        m_background = m_pResource->LoadImage("BackgroundCalibration", "png");
        for (int i = 0; i < kNumSteps; ++i)
            m_aStepImages[(size_t) i] = m_pResource->LoadImage(sm_asImageStepNames[i], "png");
    }
    // The menu bar stays disabled while the pane is in use; uninitialize() enables it again.
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(false);
    Tumbra::addListenerLocked<CTUAudioDeviceListener>(m_pDevice, this);
    Tumbra::addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    setWantsKeyboardFocus(true);
    // The button positions in resized() are fixed, and the fallback size has room for them: the
    // Next button ends at x 340 and y 288.
    if (m_background.isValid())
        setSize(m_background.getWidth(), m_background.getHeight());
    else
        setSize(396, 334);
    showStep();
}

// The flag makes a second call harmless and keeps a pane that was never initialized from touching
// the menu bar. The controls stay until the pane is destroyed.
void CTUPedalCalibrationPane::uninitialize()
{
    if (!m_bInitialized)
        return;
    m_bInitialized = false;
    for (auto& image : m_aStepImages)
        image = {};
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(true);
}

// The reading is capped at the largest int before the cast, so a huge unsigned value cannot turn
// negative.
void CTUPedalCalibrationPane::OnTUAudioDeviceExPedalChanged(CTUAudioDeviceManager*, int, unsigned raw)
{
    // The interface's thread: only the reading is stored.
    const int reading = (int) juce::jmin(raw, 0x7FFFFFFFu);
    // Each reading replaces the one before, so what counts is where the pedal stands when the step
    // is left, not the furthest point it reached.
    if (m_iStep == 1)
        m_iMaximum.store(reading);
    else if (m_iStep == 2)
        m_iMinimum.store(reading);
}

// Both ends must have been read and must lie more than kMinimumSpan apart. The distance is
// absolute because a pedal may count downwards.
bool CTUPedalCalibrationPane::readingsUsable() const
{
    const int minimum = m_iMinimum.load();
    const int maximum = m_iMaximum.load();
    return minimum != kNoMinimum && maximum != kNoMaximum && std::abs(maximum - minimum) > kMinimumSpan;
}

void CTUPedalCalibrationPane::resetReadings()
{
    m_iMinimum.store(kNoMinimum);
    m_iMaximum.store(kNoMaximum);
}

void CTUPedalCalibrationPane::showStep()
{
    // No label means initialize() has not built the controls yet.
    if (m_pNote == nullptr)
        return;
    static constexpr const char* messages[kNumSteps] = { "Calibration_Message_Step1_BeforeStarting",
                                                         "Calibration_Message_Step2_SetMaxValue",
                                                         "Calibration_Message_Step3_SetMinValue",
                                                         "Calibration_Message_Step4_Completed" };
    static constexpr const char* nextTexts[kNumSteps] = { "Common_Action_Start", "Common_Action_Next",
                                                          "Common_Action_Next", "Common_Action_Quit" };
    // Every pass through step 0 clears the readings, so a new run cannot pick up values from the
    // last one.
    if (m_iStep.load() == 0)
        resetReadings();
    const int step = m_iStep.load();
    const char* message = messages[step];
    // The same test guards applyCalibration(), so the error text stands for readings that were not
    // handed to the device.
    if (step == 3 && !readingsUsable())
        message = "Calibration_Message_Step4_Error";
    // The texts mark their lines with "##", which this setter breaks at.
    m_pNote->setText(text(message), false);
    m_pNext->setButtonText(text(nextTexts[step]));
    m_pCancel->setButtonText(text(step == 0 ? "Common_Action_Cancel" : "Common_Action_Retry"));
}

void CTUPedalCalibrationPane::OnTUGuiRefresh(int)
{
    showStep();
}

// Polarity is true when the reading grows towards the maximum. Both ends are then moved inwards by
// kEndMargin, so the pedal reaches its full range slightly before its stops. Readings of 100 and
// 900 give 100 + kEndMargin and 900 - kEndMargin; a reversed pedal with 900 and 100 gives 900 -
// kEndMargin and 100 + kEndMargin. Unusable readings leave the device's calibration as it was.
void CTUPedalCalibrationPane::applyCalibration()
{
    if (m_pDevice == nullptr || !readingsUsable())
        return;
    const int minimum = m_iMinimum.load();
    const int maximum = m_iMaximum.load();
    const bool polarity = minimum < maximum;
    m_pDevice->SetExPedalCalibrationPolarity(polarity);
    m_pDevice->SetExPedalCalibrationMinValue(polarity ? minimum + kEndMargin : minimum - kEndMargin);
    m_pDevice->SetExPedalCalibrationMaxValue(polarity ? maximum - kEndMargin : maximum + kEndMargin);
}

void CTUPedalCalibrationPane::goTo(int step)
{
    m_iStep = step;
    if (m_iStep == 0)
        resetReadings();
    RequireRepaint();
    RequireRefresh(0);
}

void CTUPedalCalibrationPane::close()
{
    if (m_bClosed)
        return;
    // Set before anything else so that a second request to close finds it and stops.
    m_bClosed = true;
    if (m_pGuiManager != nullptr)
        m_pGuiManager->ShowPanesAfterModalWindow();
    // Must stay the last statement: no member may be touched after it, and callers must not use
    // the pane after close() either.
    if (m_pOwner != nullptr)
        m_pOwner->ExitModal(); // deletes this pane
}

void CTUPedalCalibrationPane::buttonClicked(juce::Button* button)
{
    if (button == m_pNext.get())
    {
        if (m_iStep == 3)
        {
            close();
            return;
        }
        // Applied while leaving step 2, once both ends have been read.
        if (m_iStep == 2)
            applyCalibration();
        // Reached from steps 0 to 2 only, so the step never passes 3, the last index of the text
        // and picture tables.
        goTo(m_iStep.load() + 1);
    }
    else if (button == m_pCancel.get())
    {
        // The same button cancels in step 0 and retries later on. A retry after step 3 does not
        // undo the calibration already applied.
        if (m_iStep == 0)
            close();
        else
            goTo(0);
    }
    else if (button == m_pClose.get())
    {
        close();
    }
}

// Escape, E and command-W close the pane. The result is a constant, so nothing is read from the
// pane after close(), and false lets the key travel on.
bool CTUPedalCalibrationPane::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey || key.getKeyCode() == 'e' || key.getKeyCode() == 'E'
        || (key.getModifiers().isCommandDown() && (key.getKeyCode() == 'w' || key.getKeyCode() == 'W')))
        close();
    return false;
}

void CTUPedalCalibrationPane::resized()
{
    if (m_pNote == nullptr)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // At a width of 396 and a height of 334 the note starts at x 64, y 191 and is 277 wide. Its
    // height runs past the lower edge, where the pane clips it.
    m_pNote->setBounds(width / 2 - juce::roundToInt(0.6831 * width) / 2 + 1, height - 143,
                       juce::roundToInt(0.7 * width), 319);
    m_pNext->setBounds(262, 265, 78, 23);
    m_pCancel->setBounds(182, 265, 78, 23);
    m_pClose->setTopLeftPosition(15, 5);
    showStep();
}

void CTUPedalCalibrationPane::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt(m_background, 0, 0);
    // A picture that failed to load, or was released by uninitialize(), is skipped and leaves the
    // background alone.
    const auto& picture = m_aStepImages[(size_t) m_iStep.load()];
    if (picture.isValid())
        g.drawImageAt(picture, 90, 70);
}
