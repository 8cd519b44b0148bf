/*
 * Keeps the visible window, the play position and the controls over the lanes in step, and takes
 * in dropped files. The GUI manager holds the window; the scroll bar changes it through
 * scrollBarMoved(), and update() copies it back into the bar, the slider and the playhead.
 * guiIdle20() drives update() as time passes, while seeks go from the slider or a press to the
 * player. Changes of song or overlay are posted as command messages and handled in
 * commandMessageReceived(). customize() must run before the lanes or the slider are used.
 */
#include "gui/player/TimelineView.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVXmlFile.h"
#include "gui/player/SidebarTemplate.h"
#include "gui/player/TimeScaleView.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUKnob.h"
#include "library/import/TUFileImporter.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <filesystem>

namespace Tumbra
{
namespace
{
// Holds the auto-change lanes' place (their height) until they exist.
class EmptyLane : public TemplateView
{
public:
    void customize() override {}
    void update() override {}
    int getDefaultWidth() override { return 770; }
    int getDefaultHeight() override { return 32; }
};
} // namespace

TimelineView::TimelineView() : m_pPlayer(PlayerAreaPlayer::instance), m_pGuiManager(GuiManager::sm_pInstance) {}

TimelineView::~TimelineView()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    if (m_pGuiManager != nullptr)
    {
        // The manager was given raw pointers in customize(); they are withdrawn here, before the
        // members, the slider among them, are destroyed.
        m_pGuiManager->RemoveListener(this);
        m_pGuiManager->unregisterEventTraveler(this);
        m_pGuiManager->setSongPositionSlider(nullptr);
    }
    removeMouseListener(this);
}

bool TimelineView::songLoaded() const
{
    return m_pPlayer != nullptr && !m_pPlayer->isSongEmpty(false);
}

void TimelineView::customize()
{
    m_apLanes[0] = std::make_unique<TimeScaleView>();
    m_apLanes[1] = std::make_unique<WaveformView>();
    m_apLanes[2] = makeAutoChangeLane ? makeAutoChangeLane() : std::make_unique<EmptyLane>();
    // Later children lie in front of earlier ones, so the lanes are added first and the playhead,
    // slider and scroll bar cover them. The lanes stay hidden until a song change shows them.
    for (auto& lane : m_apLanes)
    {
        lane->initialize();
        addAndMakeVisible(*lane);
        lane->setVisible(false);
    }

    const auto marker = SidebarParts::loadImage("SongPosition");
    m_playhead.setImage(marker, juce::RectanglePlacement::fillDestination);
    m_playhead.setBounds(0, 0, marker.getWidth(), getHeight());
    addChildComponent(m_playhead);

    const auto icon = SidebarParts::loadImage("DragSongIconOff");
    m_dropIcon.setImage(icon, juce::RectanglePlacement::fillDestination);
    m_dropIcon.setBounds(0, 0, icon.getWidth(), icon.getHeight());
    addChildComponent(m_dropIcon);

    m_hint.setFont(FontManager::preferredFont1(30.0f));
    m_hint.setJustificationType(juce::Justification::centredLeft);
    m_hint.setEditable(false, false, false);
    m_hint.setColour(juce::Label::textColourId, TextColour);
    addChildComponent(m_hint);

    m_pSlider = std::make_unique<CTUSlider>(juce::String(), juce::Image(), juce::Image(), juce::Image());
    m_pSlider->setRange(0.0, 1.0, 0.0001);
    m_pSlider->setSliderStyle(juce::Slider::LinearHorizontal);
    m_pSlider->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    m_pSlider->setVelocityModeParameters(2.0, 3, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    m_pSlider->SetImage(SidebarParts::loadImage("SongPositionButton"), juce::Image(), juce::Image(), true);
    m_pSlider->setValue(0.0, juce::dontSendNotification);
    m_pSlider->setWantsKeyboardFocus(false);
    addChildComponent(*m_pSlider);
    m_pSlider->addListener(this);

    m_scrollBar.setRangeLimits(0.0, 0.0, juce::sendNotificationAsync);
    m_scrollBar.setColour(juce::ScrollBar::backgroundColourId, juce::Colours::black.withAlpha(0.95f));
    m_scrollBar.setColour(juce::ScrollBar::thumbColourId, juce::Colours::grey.darker(0.4f));
    addChildComponent(m_scrollBar);
    m_scrollBar.addListener(this);

    if (m_pGuiManager != nullptr)
    {
        m_pGuiManager->setSongPositionSlider(m_pSlider.get());
        m_pGuiManager->registerEventTraveler(this);
    }
    // Presses anywhere in the timeline, its lanes included.
    addMouseListener(this, true);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    // Until the first song change the timeline shows what the player has
    // now: at start-up, the drop icon and its hint.
    commandMessageReceived(kSongChangedCommand);
}

void TimelineView::resized()
{
    // The owner sizes the view before it builds its children.
    if (m_pSlider == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    m_dropIcon.setTopLeftPosition((w - m_dropIcon.getWidth()) / 2, (h - m_dropIcon.getHeight()) / 2);
    m_hint.setBounds(m_dropIcon.getRight() - 212, m_dropIcon.getY(), w / 2, m_dropIcon.getHeight());
    m_pSlider->setBounds(-4, 1, w + 9, 17);
    m_scrollBar.setBounds(0, h - 15, w, 15);
    // The waveform gets what the other two lanes leave: with h = 200, a ruler of 21 and a lane of
    // 32 it is 147 high. Both heights are read from the lanes, which therefore need their size
    // before this. The scroll bar lies over the bottom 15 pixels of the view.
    const int scaleHeight = m_apLanes[0]->getHeight();
    const int laneHeight = m_apLanes[2]->getHeight();
    m_apLanes[0]->setBounds(0, 0, w, scaleHeight);
    m_apLanes[1]->setBounds(0, scaleHeight, w, h - scaleHeight - laneHeight);
    m_apLanes[2]->setBounds(0, h - laneHeight, w, laneHeight);
    // setBounds() calls resized() only when the size changes; this call also reaches lanes whose
    // size stayed the same.
    for (auto& lane : m_apLanes)
        lane->resized();
}

void TimelineView::update()
{
    if (!songLoaded())
    {
        m_hint.setText(m_bImporting ? "Importing..." : "Drag Song Here", juce::dontSendNotification);
        return;
    }
    if (m_pGuiManager == nullptr)
        return;
    const double p = m_pPlayer->GetCurPositionAsSecond();
    const double start = m_pGuiManager->getThumbnailStartTime();
    const double end = m_pGuiManager->getThumbnailEndTime();
    const double span = m_pGuiManager->getThumbnailDisplayedTime();
    const int w = getWidth();

    if (start <= p && p <= end && w > 0)
    {
        m_playhead.setVisible(true);
        m_pSlider->setVisible(true);
        // Position 45 in a window of 30 to 90 on 600 pixels gives x = 150. An empty window passes
        // the test above when p equals both ends, and its span must not be divided by.
        const double x = end > start ? w * (p - start) / (end - start) : 0.0;
        m_playhead.setBounds((int) x, 2, m_playhead.getImage().getWidth(), getHeight() - 15);
        // Playing on past 95 % of the window: the window follows again.
        if (!m_bFollowPlayback && span > 0.0 && (p - start) / span > 0.95 && !scrollBarHeld())
            m_bFollowPlayback = true;
    }
    else
    {
        m_playhead.setVisible(false);
        m_pSlider->setVisible(false);
        // The position has left the window while following: the bar moves so that the window
        // starts at p, and scrollBarMoved() passes that on later. Returning is needed, since
        // setCurrentRange() below would put the old start back. The bar's limits keep the last
        // page inside the song: at p = 90 in a song of 100 s with a span of 60, the window starts
        // at 40.
        if (m_pPlayer->GetPlayingStatus() == PlayerAreaPlayer::kPlaying && m_bFollowPlayback)
        {
            m_scrollBar.setCurrentRangeStart(p < 0.1 ? 0.0 : p, juce::sendNotificationAsync);
            return;
        }
    }
    // The bar notifies only when its range really changes, so repeating this with the same window
    // does not call scrollBarMoved() again.
    m_scrollBar.setCurrentRange(start, span, juce::sendNotificationAsync);
    m_scrollBar.setSingleStepSize(m_scrollBar.getMaximumRangeLimit() / 10.0);
    if (m_pSlider->getMinimum() != start || m_pSlider->getMaximum() != end)
        if (end > start)
            m_pSlider->setRange(start, end, 0.0001);
    // With a notification, sliderValueChanged() would seek the player to the position it has just
    // reported and call update() again.
    m_pSlider->setValue(p, juce::dontSendNotification);
}

void TimelineView::commandMessageReceived(int commandId)
{
    if (commandId == kSongChangedCommand)
    {
        const double length = m_pPlayer != nullptr ? m_pPlayer->GetTotalTimeAsSecond() : 0.0;
        const double span = m_pGuiManager != nullptr ? m_pGuiManager->getThumbnailDisplayedTime() : 0.0;
        m_scrollBar.setRangeLimits(0.0, length, juce::sendNotificationAsync);
        m_scrollBar.setCurrentRange(0.0, span, juce::sendNotificationAsync);
        m_scrollBar.setSingleStepSize(length / 10.0);
        // Decides which set is shown: lanes, slider, bar and playhead, or the drop icon and its
        // hint.
        const bool empty = m_pPlayer == nullptr || m_pPlayer->isSongEmpty(true);
        for (auto& lane : m_apLanes)
            lane->setVisible(!empty);
        m_pSlider->setVisible(!empty);
        m_scrollBar.setVisible(!empty);
        m_playhead.setVisible(!empty);
        m_scrollBar.setAutoHide(empty);
        m_dropIcon.setVisible(empty);
        m_hint.setVisible(empty);
        // filesDropped() leaves the highlight of fileDragEnter() on, so colour and icon go back to
        // normal here.
        m_hint.setColour(juce::Label::textColourId, TextColour);
        m_dropIcon.setImage(SidebarParts::loadImage("DragSongIconOff"), juce::RectanglePlacement::fillDestination);
        m_bImporting = false;
    }
    else if (commandId == kOverlayViewsCommand && m_pGuiManager != nullptr)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        if (m_pGuiManager->isAboutShown() || m_pGuiManager->isWelcomeToTumbraShown())
        {
            animator.fadeOut(&m_dropIcon, 1000);
            animator.fadeOut(&m_hint, 1000);
        }
        else if (!songLoaded())
        {
            animator.fadeIn(&m_dropIcon, 2000);
            animator.fadeIn(&m_hint, 2000);
        }
    }
}

bool TimelineView::scrollBarHeld() const
{
    return m_scrollBar.isVisible() && m_scrollBar.isMouseButtonDown();
}

void TimelineView::seekAt(double fractionOfWidth)
{
    if (m_pPlayer == nullptr || m_pGuiManager == nullptr)
        return;
    // A quarter of the width in a window of 30 to 90 seeks to 45. Fractions outside 0..1 give
    // times outside the window.
    m_pPlayer->SetCurPositionBySecond(m_pGuiManager->getThumbnailStartTime()
                                      + fractionOfWidth * m_pGuiManager->getThumbnailDisplayedTime());
}

void TimelineView::mouseDown(const juce::MouseEvent& event)
{
    // A press seeks only while the slider is hidden, as it is when the position lies outside the
    // window. Presses on the bar, or on a child inside it, are left to the bar.
    if (event.eventComponent == &m_scrollBar || m_scrollBar.isParentOf(event.eventComponent) || m_pSlider->isVisible()
        || getWidth() <= 0)
        return;
    // The press may come from a lane, whose coordinates start elsewhere.
    const auto e = event.getEventRelativeTo(this);
    seekAt((double) e.getMouseDownX() / getWidth());
}

void TimelineView::mouseDownByOthers(const juce::MouseEvent& event)
{
    // The event's x is shifted by 200 before the division: with a width of 800, x = 400 becomes
    // 0.25.
    if (getWidth() > 0)
        seekAt((double) (event.getMouseDownX() - 200) / getWidth());
}

void TimelineView::sliderValueChanged(juce::Slider* slider)
{
    if (slider != m_pSlider.get() || m_pPlayer == nullptr)
        return;
    // update() sets the slider's value silently, so its own changes do not come back here as
    // seeks. The call below moves the playhead at once instead of on the next idle tick.
    m_pPlayer->SetCurPositionBySecond(slider->getValue());
    update();
}

void TimelineView::scrollBarMoved(juce::ScrollBar*, double newStart)
{
    if (m_bPlaying && m_pPlayer != nullptr && m_pGuiManager != nullptr)
    {
        // Judged against the window the scroll bar moves to: the paging of
        // follow-playback itself must not switch following off.
        const double p = m_pPlayer->GetCurPositionAsSecond();
        // With a span of 60 and p = 50, moving the window to 60 leaves p behind and ends
        // following; moving it to 20 keeps p inside, and following goes on.
        if (p < newStart || p > newStart + m_pGuiManager->getThumbnailDisplayedTime())
            m_bFollowPlayback = false;
    }
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setThumbnailStartTime(newStart);
    refresh(false);
}

void TimelineView::scrollWindowTo(double start)
{
    // Going through the bar applies its limits and takes the same path as a scroll by hand.
    m_scrollBar.setCurrentRangeStart(start, juce::sendNotificationAsync);
}

int TimelineView::getPlayheadMarkerX()
{
    return m_playhead.getX();
}

void TimelineView::showSeveralFilesWarning(int count)
{
    // Asked again each time the pointer crosses into another child: the
    // warning shows once a drag. It is no modal box: one shown from here
    // would hold up the drag source, and one shown later, while the drag
    // goes on, would make the framework refuse the drop onto the timeline
    // under it. The user closes it with its button.
    ++m_iWarningsShown;
    // The title says how many files came, not a fixed number.
    m_pWarning = std::make_unique<juce::AlertWindow>(juce::String(count) + " files selected", "Please drag a song only",
                                                     juce::MessageBoxIconType::WarningIcon);
    m_pWarning->addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    // The window is never made modal, so the handler AlertWindow gives its button would not close
    // it; it is replaced by one that deletes the window. If the timeline goes first, the safe
    // pointer is null and nothing is touched.
    for (auto* child : m_pWarning->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
            button->onClick = [safe = juce::Component::SafePointer<TimelineView>(this)] {
                // Not from within the button's own handler.
                juce::MessageManager::callAsync([safe] {
                    if (safe != nullptr)
                        safe->m_pWarning.reset();
                });
            };
    m_pWarning->addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
    m_pWarning->setBounds(warningBounds(m_pWarning->getWidth(), m_pWarning->getHeight()));
    m_pWarning->setVisible(true);
    m_pWarning->setAlwaysOnTop(true);
}

juce::Rectangle<int> TimelineView::warningBounds(int width, int height) const
{
    // Never over the timeline: a window that comes up under the pointer
    // takes the drag over from the timeline, and the drop then lands in the
    // warning, where nothing takes the files. Above the timeline, or below
    // it when the screen has no room above, and kept on the screen.
    constexpr int kGap = 40; // room for the window's frame and title bar
    const auto timeline = getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(timeline);
    const auto screen = display != nullptr ? display->userArea : timeline;
    auto bounds = juce::Rectangle<int>(width, height).withCentre(timeline.getCentre());
    bounds.setY(timeline.getY() - kGap - height);
    // With a warning 130 high, a timeline at y = 300 on a screen that starts at 0 puts it at 130.
    // A timeline at 180 would give 10, less than the gap kept for the title bar, so the warning
    // goes below.
    if (bounds.getY() < screen.getY() + kGap)
        bounds.setY(timeline.getBottom() + kGap);
    return bounds.constrainedWithin(screen);
}

bool TimelineView::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (files.isEmpty() || (m_pGuiManager != nullptr && m_pGuiManager->isWelcomeToTumbraShown()))
        return false;
    // Several files bring a warning, not a refusal: the answer below depends on the first file
    // alone.
    if (files.size() > 1 && files != m_warnedDrag)
    {
        m_warnedDrag = files;
        showSeveralFilesWarning(files.size());
    }
    return CTUUtilities::IsFileAcceptableForType(juce::File(files[0]), "Music");
}

void TimelineView::fileDragEnter(const juce::StringArray&, int, int)
{
    m_hint.setColour(juce::Label::textColourId, SelectedColour);
    m_dropIcon.setImage(SidebarParts::loadImage("DragSongIconOn"), juce::RectanglePlacement::fillDestination);
}

void TimelineView::fileDragExit(const juce::StringArray&)
{
    m_warnedDrag.clear();
    m_hint.setColour(juce::Label::textColourId, TextColour);
    m_dropIcon.setImage(SidebarParts::loadImage("DragSongIconOff"), juce::RectanglePlacement::fillDestination);
}

void TimelineView::filesDropped(const juce::StringArray& files, int, int)
{
    m_warnedDrag.clear();
    notifyStateUpdated("FilesDropped");
    if (files.isEmpty())
        return;
    if (songLoaded())
    {
        // The old song goes before the import starts: playback and recording are stopped first,
        // then the song is cleared. Both statuses use kPlaying for running.
        if (m_pPlayer->GetPlayingStatus() == PlayerAreaPlayer::kPlaying)
            m_pPlayer->Stop();
        if (m_pPlayer->GetRecordingStatus() == PlayerAreaPlayer::kPlaying)
            m_pPlayer->StopRecording();
        m_pPlayer->ClearSong();
    }
    // update() shows the importing text while this is set. A song change or a failed set import
    // clears it.
    m_bImporting = true;
    repaint();

    const juce::File first(files[0]);
    auto* settings = StoredSettings::getInstance();
    // Only the first file decides the branch. A set file is imported alone; otherwise the importer
    // gets the whole list, though just the first file enters the recent lists.
    if (!first.hasFileExtension("suloset"))
    {
        if (auto* library = CTULibraryManager::sm_pInstance)
            if (auto* allMusic = library->GetLibraryByID(juce::Uuid(kAllMusicListID), nullptr, true))
            {
                CTUPathListImporter importer(files, dynamic_cast<CTUListData*>(allMusic));
                importer.perform();
            }
        settings->recentAudioFiles.addFile(first);
    }
    else
        importSetFile(first);
    settings->recentFiles.addFile(first);
    settings->flush();
    if (auto* commands = CommandManager::sm_pInstance)
        commands->menuItemsChanged();
}

void TimelineView::importSetFile(const juce::File& file)
{
    auto* library = CTULibraryManager::sm_pInstance;
    // A set file that does not parse or makes no song item is ignored: the
    // drop hint comes back.
    const auto giveUp = [this] {
        m_bImporting = false;
        update();
        repaint();
    };
    auto root = CGRVXmlFile::Read(file);
    if (library == nullptr || root == nullptr)
        return giveUp();
    auto* made = CTULibData::CreateDataWithXml(*root);
    auto* song = dynamic_cast<CTUSongData*>(made);
    // The cast gives null both for null and for data of another kind. In the second case the
    // reference from CreateDataWithXml() is still held here and must be released.
    if (song == nullptr)
    {
        if (made != nullptr)
            made->Release();
        return giveUp();
    }
    // Whatever ID the XML gave is replaced, so that dropping the same set twice makes two items
    // with different IDs.
    const auto id = CTUGuidManager::NewID();
    song->setID(id);
    song->setOriginalID(id);
    // The library takes over the new node's reference.
    auto* added = library->AddItem(song, library->GetMasterSourceList("Music"), true, true);
    auto* item = dynamic_cast<CTUItemData*>(added);
    if (item == nullptr)
        return giveUp();
    // A song whose audio file is missing and not located, or is no regular
    // file (a FIFO would block the player), stays in the library but is not
    // loaded.
    const auto audioFileReady = [item] {
        // The path is read afresh on each call, since locating the file may change it. With the
        // error_code form a missing file gives false instead of throwing.
        std::error_code error;
        const auto* asSong = dynamic_cast<CTUSongData*>(item);
        const auto path = asSong != nullptr ? asSong->GetPath() : juce::String();
        return path.isNotEmpty() && std::filesystem::is_regular_file(path.toStdString(), error);
    };
    // The order matters: a ready file asks nobody, an unset callback gives up, and after a
    // successful search the path is checked once more, because the callback's true does not prove
    // a regular file.
    if (!audioFileReady() && (!locateAudioFile || !locateAudioFile(item) || !audioFileReady()))
        return giveUp();
    if (m_pPlayer != nullptr)
        m_pPlayer->SetSong(item);
    StoredSettings::getInstance()->recentSuloSetFiles.addFile(file);
}

void TimelineView::paintOverChildren(juce::Graphics& g)
{
    if (songLoaded())
        return;
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawRoundedRectangle(getLocalBounds().toFloat(), 0.0f, 3.0f);
}

void TimelineView::OnTUAudioPlayerManagerSongChanged()
{
    postCommandMessage(kSongChangedCommand);
    refresh(true);
}

void TimelineView::OnTUAudioPlayerPlayingStatusChanged(int status)
{
    m_bPlaying = status == PlayerAreaPlayer::kPlaying;
    // Each start of playback turns following on again, even after the user scrolled away; stopping
    // leaves the flag as it is.
    if (m_bPlaying)
        m_bFollowPlayback = true;
}

void TimelineView::guiIdle20()
{
    if (m_bPlaying)
        update();
    // When stopped, a held bar must not be updated: setCurrentRange() in update() would put the
    // manager's window back under the user's hand.
    if (!scrollBarHeld())
        update();
}
} // namespace Tumbra
