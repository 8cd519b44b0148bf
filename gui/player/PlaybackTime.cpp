/*
 * Shows the song position in an editable label and turns a time entered there into a seek.
 * customize builds the label and registers with the player and the GUI manager; after that
 * guiIdle20 and update pull the position in, while labelTextChanged sends a new one out. A song
 * change is only posted as a command, so the label's range is touched on the message thread.
 * Without a player the view acts as if no song were loaded.
 */
#include "gui/player/PlaybackTime.h"

#include "app/core/TimeConverter.h"
#include "app/shell/services/GuiManager.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

namespace Tumbra
{
namespace
{
juce::String timeText(double seconds)
{
    return TimeConverter::ConvertSecondToTimeString2(seconds, TimeConverter::kTUTimeStringThousandths);
}
} // namespace

// Both pointers are read once, so an instance installed after construction is not picked up by
// this view.
PlaybackTime::PlaybackTime() : m_pPlayer(PlayerAreaPlayer::instance), m_pGuiManager(GuiManager::sm_pInstance) {}

// Uses the pointers taken at construction, so the player and the GUI manager must outlive this
// view.
PlaybackTime::~PlaybackTime()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->RemoveListener(this);
}

bool PlaybackTime::songLoaded() const
{
    // With false, a song that is still being opened does not count, so the default time stays up
    // until it is ready.
    return m_pPlayer != nullptr && !m_pPlayer->isSongEmpty(false);
}

void PlaybackTime::customize()
{
    m_pTimeLabel = std::make_unique<DragValueEditLabel>(juce::String());
    addAndMakeVisible(*m_pTimeLabel);
    m_pTimeLabel->setFont(FontManager::playbackTime());
    m_pTimeLabel->setEditable(true, false, false);
    m_pTimeLabel->setJustificationType(juce::Justification::topLeft);
    m_pTimeLabel->setColour(juce::Label::textColourId, TextColour);
    m_pTimeLabel->setColour(juce::TextEditor::textColourId, TextColour);
    m_pTimeLabel->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    m_pTimeLabel->setColour(juce::TextEditor::highlightColourId, SelectedColour.withAlpha(0.25f));
    m_pTimeLabel->setColour(juce::TextEditor::highlightedTextColourId, TextColour);
    m_pTimeLabel->setColour(juce::CaretComponent::caretColourId, TextColour);
    m_pTimeLabel->timeMode(true);
    m_pTimeLabel->setRange(0.0, 0.0, 0.0, 0.0);
    m_pTimeLabel->setListener(this);
    m_pTimeLabel->addListener(this);
    // This view already listens to the label here; a notifying change would come back through
    // labelTextChanged as a seek to 0.
    m_pTimeLabel->setText(DefaultTime, juce::dontSendNotification);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
}

void PlaybackTime::staticPlacement()
{
    // Measured in the label's own font, so customize must have set that font first. The cast drops
    // the fraction: a text 150.7 wide gives 144.
    const int width = (int) (m_pTimeLabel->getFont().getStringWidthFloat("--:--:--.---") - 6.0f);
    m_pTimeLabel->setBounds(3, 8, width, 26);
}

void PlaybackTime::update()
{
    const bool loaded = songLoaded();
    // An edit in progress skips the refresh below, so the typed text is not overwritten by the
    // running position.
    if (!loaded)
        m_pTimeLabel->setText(DefaultTime, juce::dontSendNotification);
    else if (!m_pTimeLabel->isBeingEdited())
    {
        const double p = m_pPlayer->GetCurPositionAsSecond();
        m_pTimeLabel->setValue(p, false);
        m_pTimeLabel->setText(timeText(p), juce::dontSendNotification);
    }
    m_pTimeLabel->setEnabled(loaded);
}

void PlaybackTime::commandMessageReceived(int commandId)
{
    if (commandId != kSongChangedCommand)
        return;
    // The length is read when the message is handled, not when it was posted, so it belongs to the
    // song current by then.
    const double length = m_pPlayer != nullptr ? m_pPlayer->GetTotalTimeAsSecond() : 0.0;
    m_pTimeLabel->setRange(0.0, length, 0.001, 0.001);
}

void PlaybackTime::paintChildren(juce::Graphics& g)
{
    if (!m_pTimeLabel->isBeingEdited())
        return;
    g.setColour(SelectedColour.withAlpha(0.8f));
    g.drawRoundedRectangle(2.0f, 2.0f, (float) (getWidth() - 4), (float) (getHeight() - 4), 2.0f, 3.0f);
}

void PlaybackTime::labelTextChanged(juce::Label* label)
{
    if (label != m_pTimeLabel.get())
        return;
    // The typed text (or the text of a dragged value) as a time within the
    // song: a time past the end goes to the end and reads as the end.
    // A text of no finite time is refused: the field shows the position again.
    const double length = m_pPlayer != nullptr ? juce::jmax(0.0, m_pPlayer->GetTotalTimeAsSecond()) : 0.0;
    const auto typed = TimeConverter::ReadTimeString(m_pTimeLabel->getText());
    if (!typed.has_value())
    {
        const double now = m_pPlayer != nullptr ? m_pPlayer->GetCurPositionAsSecond() : 0.0;
        m_pTimeLabel->setValue(now, false);
        m_pTimeLabel->setText(timeText(now), juce::dontSendNotification);
        return;
    }
    // With a 200 s song, 250 becomes 200. Without a player the length is 0, so every readable time
    // becomes 0.
    const double target = juce::jlimit(0.0, length, *typed);
    if (m_pPlayer != nullptr)
        m_pPlayer->SetCurPositionBySecond(target);
    m_pTimeLabel->setValue(target, false);
    m_pTimeLabel->setText(timeText(target), juce::dontSendNotification);
}

void PlaybackTime::OnTUAudioPlayerManagerSongChanged()
{
    postCommandMessage(kSongChangedCommand);
    invokeUpdateByMessage();
}

void PlaybackTime::guiIdle20()
{
    // update checks for text editing but not for dragging, so a periodic refresh during a drag
    // would replace the dragged value with the play position.
    if (!m_pTimeLabel->isDragging())
        update();
}
} // namespace Tumbra
