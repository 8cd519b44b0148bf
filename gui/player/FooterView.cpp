/*
 * Builds the footer's widgets and keeps them in step with the player, effect and GUI managers.
 * customize() has to run before update() and resized(), because it creates the widgets they use,
 * and it also registers the footer with the services. A click goes out as a command name through
 * the command manager. What the buttons show is not set by the click: update() reads it afresh
 * from the managers when a notice asks for a refresh.
 */
#include "gui/player/FooterView.h"

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/player/PlaybackTime.h"
#include "gui/player/SidebarTemplate.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"

namespace Tumbra
{
// Indexed by ButtonIndex, so the rows must keep that enum's order. The four images with two rows
// belong to the buttons that update() switches between state 0 and 1. A command containing a bar
// is looked up as one whole string.
const FooterView::ButtonSpec FooterView::kButtons[kNumButtons] = {
    { "TransportButtonPlayPause", 2, "FooterPlayPause", false, "Play|Pause" },
    { "TransportButtonREW", 1, "FooterRewind", true, "Rewind" },
    { "TransportButtonFF", 1, "FooterForward", true, "Forward" },
    { "TransportButtonRec", 2, "FooterRecording", false, "Recording" },
    { "TransportButtonQuickREW", 1, "FooterQuickRewind", true, "Quick Rewind" },
    { "TransportButtonStop", 1, "FooterStop", false, "Stop" },
    { "QXRButton", 2, "FooterQxrOnOff", false, "QXR On|QXR Off" },
    { "AutoChangeButton", 2, "FooterAutoChangeOnOff", false, "Auto Change On|Auto Change Off" },
};

// The service pointers are copied once, so a service created later is not picked up. A null one is
// tolerated, and the footer works without it.
FooterView::FooterView()
    : m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pLibraryManager(CTULibraryManager::sm_pInstance),
      m_pPlayer(PlayerAreaPlayer::instance),
      m_pGuiManager(GuiManager::sm_pInstance),
      m_pCommandManager(CommandManager::sm_pInstance),
      m_zoomBackground(SidebarParts::loadImage("BackgroundZoom")),
      m_separator(SidebarParts::loadImage("SeparatorFooter"))
{
}

// Undoes the registrations of customize() through the pointers copied in the constructor, so the
// services must outlive the footer.
FooterView::~FooterView()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->RemoveListener(this);
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->RemoveListener(this);
    if (m_pCommandManager != nullptr)
        m_pCommandManager->RemoveListener(this);
}

void FooterView::customize()
{
    m_pPlaybackTime = std::make_unique<PlaybackTime>();
    addAndMakeVisible(*m_pPlaybackTime);
    m_pPlaybackTime->initialize();

    const auto makeButton = [this](int index) {
        const auto& entry = kButtons[index];
        auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        button->SetImage(SidebarParts::loadImage(entry.image), entry.rows);
        button->setWantsKeyboardFocus(false);
        // Holding a winding button repeats its command, ever faster.
        if (entry.repeats)
            button->setRepeatSpeed(300, 100, 20);
        else if (index == kQXR || index == kAutoChange)
            button->setRepeatSpeed(0, 0, -1);
        addAndMakeVisible(*button);
        button->addListener(this);
        m_apButtons[(size_t) index] = std::move(button);
    };
    // QXR and auto change follow after the slider. All kNumButtons entries must be filled by the
    // end of customize(), as later loops use them without a null test.
    for (int index : { kPlayPause, kRewind, kQuickRewind, kForward, kRecord, kStop })
        makeButton(index);

    m_pZoomSlider = std::make_unique<CTUSlider>("LevelSliderMusic", juce::Image(), juce::Image(), juce::Image());
    m_pZoomSlider->setSliderStyle(juce::Slider::LinearHorizontal);
    m_pZoomSlider->setRange(0.0, 1.0, 0.0001);
    m_pZoomSlider->setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 16);
    // This call only tunes velocity-based dragging; holding ctrl, alt or command during a drag
    // swaps between that and normal dragging.
    m_pZoomSlider->setVelocityModeParameters(2.0, 3, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    m_pZoomSlider->SetTooltipOffset(26, -17);
    m_pZoomSlider->SetImage(SidebarParts::loadImage("SliderSidebarTop"), SidebarParts::loadImage("SliderSongVolumeBack"),
                            juce::Image(), true);
    m_pZoomSlider->setCoarseKeyFactor(100.0);
    m_pZoomSlider->setStepUntilTextChanges(true);
    addAndMakeVisible(*m_pZoomSlider);
    m_pZoomSlider->addListener(this);

    makeButton(kQXR);
    makeButton(kAutoChange);

    // kAutoChange is left out and keeps the button class's own opacity, although update() disables
    // it along with the others.
    for (int index : { kPlayPause, kRewind, kQuickRewind, kForward, kRecord, kStop, kQXR })
        m_apButtons[(size_t) index]->setDisabledOpacity(0.4f);

    // Registration waits until the widgets exist, since a notice may lead to update(), which needs
    // them.
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->AddListener(this);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    if (m_pCommandManager != nullptr)
        m_pCommandManager->AddListener(this);

    // buttonClicked() passes these ids to notifyStateUpdated(), so they have to be in place before
    // the first click.
    for (int index = 0; index < kNumButtons; ++index)
        m_apButtons[(size_t) index]->setComponentID(kButtons[index].componentId);
}

void FooterView::updateMenus()
{
    if (m_pCommandManager == nullptr)
        return;
    m_pCommandManager->update();
    m_pCommandManager->menuItemsChanged();
}

// Takes nothing from the notice that caused it, so it can run at any time and as often as needed
// once customize() is done.
void FooterView::update()
{
    const bool playing = isStateGroup("AnyPlaying");
    const bool recording = isStateGroup("AnyRecording");
    auto& playPause = *m_apButtons[kPlayPause];
    auto& record = *m_apButtons[kRecord];
    // Recording counts as running here: with recording on and playing off, both buttons show state
    // 1.
    playPause.SetState(playing || recording ? 1 : 0);
    // Play/pause stays steady during the count-in: only record blinks.
    record.SetState(recording ? 1 : 0);
    // Set only on a change, so that frequent refreshes keep the blink's phase.
    const bool counting = isStateGroup("AnyCounting");
    if (counting != record.isBlinking())
        record.SetBlink(counting ? 1 : -1, 500);

    // Without dontSendNotification the value would come back through sliderValueChanged() and be
    // written to the manager again.
    if (m_pGuiManager != nullptr)
        m_pZoomSlider->setValue(m_pGuiManager->getThumbnailZoomFactor(), juce::dontSendNotification);
    updateMenus();

    // The button is lit when the effect is not bypassed, the inverse of the flag; without a
    // manager it stays unlit.
    const bool qxrOn = m_pEffectManager != nullptr && !m_pEffectManager->GetQXRSettings().isBypass();
    m_apButtons[kQXR]->SetState(qxrOn ? 1 : 0);
    m_apButtons[kAutoChange]->SetState(m_pPlayer != nullptr && m_pPlayer->IsAutoChangeEnabled() ? 1 : 0);

    const bool loaded = m_pPlayer != nullptr && !m_pPlayer->isSongEmpty(false);
    for (int index : { kPlayPause, kRewind, kForward, kQuickRewind, kQXR, kAutoChange })
        m_apButtons[(size_t) index]->setEnabled(loaded);
    m_pZoomSlider->setEnabled(loaded);
    // Stop remains usable with no song loaded while something runs, or a recording made without a
    // song could not be ended from here.
    m_apButtons[kStop]->setEnabled(loaded || recording || playing);
    // loaded is true only when there is a player, so the pointer needs no test of its own. Record
    // is disabled only for a loaded song in preview; with no song it stays enabled.
    record.setEnabled(!(loaded && m_pPlayer->isInPreview()));
}

// Places the transport buttons by their centres, outwards from the middle, using their neighbours'
// widths. If each were 40 wide in an 800-pixel bar, the centres would be quick rewind 262, rewind
// 310, stop 357, play 400, forward 443 and record 490.
void FooterView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int cx = w / 2;
    const int cy = h / 2;
    const auto width = [this](int index) { return m_apButtons[(size_t) index]->getWidth(); };
    const auto centre = [this](int index, int x, int y) { m_apButtons[(size_t) index]->setCentrePosition(x, y); };
    centre(kPlayPause, cx, cy);
    centre(kStop, cx - width(kPlayPause) - 3, cy);
    centre(kRewind, cx - width(kPlayPause) - width(kStop) - 10, cy);
    centre(kQuickRewind, cx - width(kPlayPause) - width(kRewind) - width(kStop) - 18, cy);
    centre(kForward, cx + width(kPlayPause) + 3, cy);
    centre(kRecord, cx + width(kPlayPause) + width(kForward) + 10, cy);
    m_pZoomSlider->setTopLeftPosition(w - m_pZoomSlider->getWidth() - 33, cy - 7);
    m_pPlaybackTime->setTopLeftPosition(43, (h - m_pPlaybackTime->getHeight()) / 2);
    auto& qxr = *m_apButtons[kQXR];
    qxr.setTopLeftPosition(215, (h - qxr.getHeight()) / 2);
    // Takes its place from the QXR button's new bounds, so that one must be positioned first.
    m_apButtons[kAutoChange]->setTopLeftPosition(qxr.getRight(), qxr.getY());
}

void FooterView::paintChildren(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // These are left edges: an 800-pixel bar has them at x 250 and 550, whatever the widths of the
    // buttons between them.
    for (int x : { w / 2 - 150, w / 2 + 150 })
        g.drawImageAt(m_separator, x, (h - m_separator.getHeight()) / 2);
    // This backdrop ends 17 pixels from the right edge, while resized() ends the zoom slider at
    // 33; a change to one offset needs the other changed too.
    g.drawImageAt(m_zoomBackground, w - m_zoomBackground.getWidth() - 17, (h - m_zoomBackground.getHeight()) / 2);
}

void FooterView::buttonClicked(juce::Button* button)
{
    // Sent for every click, before the command runs and even when there is no command manager.
    notifyStateUpdated(button->getComponentID());
    for (int index = 0; index < kNumButtons; ++index)
        if (button == m_apButtons[(size_t) index].get())
        {
            if (m_pCommandManager != nullptr)
                m_pCommandManager->performAction(CommandManager::getCommandID(kButtons[index].command));
            return;
        }
}

void FooterView::sliderValueChanged(juce::Slider* slider)
{
    if (slider == m_pZoomSlider.get() && m_pGuiManager != nullptr)
        m_pGuiManager->setThumbnailZoomFactor(slider->getValue());
}

void FooterView::previewStatusChanged()
{
    // From the player's thread: the menus follow on the message thread.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<FooterView>(this)] {
        // The pointer turns null if the footer is deleted before this message is delivered.
        if (safe != nullptr)
            safe->updateMenus();
    });
    refresh(true);
}
} // namespace Tumbra
