/*
 * Lets the user start and stop the drum player, choose its pattern and set its level from the
 * sidebar. Clicks and slider moves only send commands; the display is brought up to date when the
 * player reports a change, through stateChanged. The controls are built in customize, and layout
 * and update do nothing beyond the base class's part before that.
 */
#include "gui/player/DrumPlayerView.h"

#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"

DrumPlayerView::DrumPlayerView() : m_pDrumPlayer(DrumPlayer::getInstance()) {}

DrumPlayerView::~DrumPlayerView()
{
    // The cast selects the same listener list that customize adds to; both must go through the
    // same base.
    if (m_pDrumPlayer != nullptr)
        static_cast<StateChangeNotifier*>(m_pDrumPlayer)->removeListener(this);
    if (m_pLevelSlider != nullptr)
        m_pLevelSlider->removeListener(this);
    m_pRhythmButton.reset();
    m_pLevelSlider.reset();
}

void DrumPlayerView::customize()
{
    m_pLevelSlider = std::make_unique<CTUSlider>(juce::String(), juce::Image(), juce::Image(), juce::Image());
    SidebarParts::setUpParameterSlider(*m_pLevelSlider, kLevelGroup, kLevelParam, *this);
    addAndMakeVisible(*m_pLevelSlider);

    m_pRhythmButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pRhythmButton->setWantsKeyboardFocus(false);
    m_pRhythmButton->SetImage(SidebarParts::loadImage("DrumPlayerButtonRhythm"), 1);
    m_pRhythmButton->addListener(this);
    m_pRhythmButton->SetJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(*m_pRhythmButton);

    // Comes last because a notice from the player leads to update, which needs both controls.
    if (m_pDrumPlayer != nullptr)
        static_cast<StateChangeNotifier*>(m_pDrumPlayer)->addListener(this);
}

void DrumPlayerView::resized()
{
    SidebarTemplateView::resized();
    // The button is created after the slider and destroyed before it, so this one check vouches
    // for both. Changing either order would break that, here and in update.
    if (m_pRhythmButton == nullptr)
        return;
    m_pRhythmButton->setTopLeftPosition(56, 41);
    m_pLevelSlider->setBounds(56, 68, 129, 15);
}

void DrumPlayerView::update()
{
    SidebarTemplateView::update();
    if (m_pRhythmButton == nullptr)
        return;
    SidebarParts::showParameter(*m_pLevelSlider, kLevelGroup, kLevelParam);
    m_pRhythmButton->setButtonText(m_pDrumPlayer != nullptr ? m_pDrumPlayer->getSelectedPatternName()
                                                            : juce::String());
}

void DrumPlayerView::updatePowerButton()
{
    // Without a player the button shows state 0, the same as stopped.
    if (auto* button = getPowerButton())
        button->SetState(m_pDrumPlayer != nullptr && m_pDrumPlayer->isPlaying() ? 1 : 0);
}

void DrumPlayerView::powerButtonClicked(juce::Button*)
{
    if (m_pDrumPlayer == nullptr)
        return;
    // The button follows through the player's notice.
    if (m_pDrumPlayer->isPlaying())
        m_pDrumPlayer->stop();
    else
        m_pDrumPlayer->play();
}

void DrumPlayerView::buttonClicked(juce::Button* button)
{
    if (button != m_pRhythmButton.get())
    {
        SidebarTemplateView::buttonClicked(button);
        return;
    }
    if (m_pDrumPlayer == nullptr)
        return;
    // A copy: choosing a pattern rebuilds the player's own menu.
    juce::PopupMenu menu(m_pDrumPlayer->getPatternMenu());
    // The call blocks until the menu closes and returns the chosen item's id, or 0 when it is
    // dismissed.
    applyPatternMenuResult(menu.showMenu(juce::PopupMenu::Options()
                                             .withMaximumNumColumns(kMaxMenuColumns)
                                             .withTargetComponent(m_pRhythmButton.get())));
}

void DrumPlayerView::applyPatternMenuResult(int result)
{
    if (result <= 0 || m_pDrumPlayer == nullptr)
        return;
    // The menu id is passed on unchanged as the song number, along with whether the player is
    // running now. The button's text is not set here; update reads the name back from the player.
    m_pDrumPlayer->setSong(result, m_pDrumPlayer->isPlaying(), true);
}

void DrumPlayerView::sliderValueChanged(juce::Slider* slider)
{
    if (slider == m_pLevelSlider.get())
        SidebarParts::sendParameter(*m_pLevelSlider, kLevelGroup, kLevelParam);
}

// The notice does not say what changed, so the pattern name, the level and the power button are
// all read again.
void DrumPlayerView::stateChanged()
{
    update();
    updatePowerButton();
}
