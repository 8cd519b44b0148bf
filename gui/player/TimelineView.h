#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/TaskDispatcher.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"
#include "gui/player/WaveformView.h"

#include <array>
#include <functional>
#include <memory>

class CTUItemData;
class CTUSlider;
class GuiManager;

namespace Tumbra
{
// The timeline to the right of the song status: the ruler, the waveform and
// the auto-change lanes stacked, with the playhead, the song-position
// slider and the scroll bar of the visible window over them, and while no
// song is loaded a drop icon with its hint. Songs and set files are dropped
// here; the window pages along with playback.
class TimelineView : public TemplateView,
                     public juce::FileDragAndDropTarget,
                     public juce::Slider::Listener,
                     public juce::ScrollBar::Listener,
                     public PlayerAreaPlayerListener,
                     public GuiManagerListener,
                     public TaskFirer,
                     public TimelineLaneHost,
                     public MouseDownTraveler
{
public:
    static constexpr int kSongChangedCommand = 1;
    static constexpr int kOverlayViewsCommand = 2;
    static constexpr const char* kAllMusicListID = "e77c5a0c07441f49e696b0e6b1943279";

    // Makes the lane under the waveform; until the auto-change lanes exist
    // an empty lane of their height holds their place.
    inline static std::function<std::unique_ptr<TemplateView>()> makeAutoChangeLane;
    // Finds the audio file of a dropped set's song item when its path names
    // none: true when the path names an existing file, now or after the user
    // located one (the file actions ask). Without it a missing file is not
    // looked for.
    inline static std::function<bool(CTUItemData*)> locateAudioFile;

    TimelineView();
    ~TimelineView() override;

    void customize() override;
    void update() override;
    void resized() override;
    // The view was sized before its lanes existed: place them now.
    void staticPlacement() override { resized(); }
    void commandMessageReceived(int commandId) override;
    juce::String getBackgroundName() override { return "BackgroundSongInfo"; }
    int getDefaultWidth() override { return getWidth(); }
    int getDefaultHeight() override { return getHeight(); }
    void paintOverChildren(juce::Graphics& g) override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDownByOthers(const juce::MouseEvent&) override;
    void sliderValueChanged(juce::Slider*) override;
    void scrollBarMoved(juce::ScrollBar*, double newStart) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray&, int, int) override;
    void fileDragExit(const juce::StringArray&) override;
    void filesDropped(const juce::StringArray& files, int, int) override;

    void OnTUAudioPlayerManagerSongChanged() override;
    void songStopped() override { refresh(true); }
    void OnTUAudioPlayerPlayingStatusChanged(int status) override;
    void aboutViewChanged() override { postCommandMessage(kOverlayViewsCommand); }
    void welcomeViewChanged() override { postCommandMessage(kOverlayViewsCommand); }
    void thumbnailZoomChanged() override { refresh(true); }
    void thumbnailStartTimeChanged() override { refresh(false); }
    void guiIdle20() override;

    // TimelineLaneHost
    void refreshTimeline() override { refresh(false); }
    void scrollWindowTo(double start) override;
    int getPlayheadMarkerX() override;

    bool isFollowingPlayback() const noexcept { return m_bFollowPlayback; }
    bool isImporting() const noexcept { return m_bImporting; }
    TemplateView& getLane(int index) { return *m_apLanes[(size_t) index]; }
    juce::ImageComponent& getPlayheadMarker() { return m_playhead; }
    juce::ImageComponent& getDropIcon() { return m_dropIcon; }
    juce::Label& getHintLabel() { return m_hint; }
    juce::ScrollBar& getScrollBar() { return m_scrollBar; }
    CTUSlider& getPositionSlider() { return *m_pSlider; }
    // Times the several-files warning was shown.
    int getWarningsShown() const noexcept { return m_iWarningsShown; }
    // The several-files warning while it shows, else null.
    juce::AlertWindow* getWarning() const noexcept { return m_pWarning.get(); }

private:
    bool songLoaded() const;
    bool scrollBarHeld() const;
    void seekAt(double fractionOfWidth);
    void importSetFile(const juce::File& file);
    void showSeveralFilesWarning(int count);
    // Where the warning stands on the screen: clear of the timeline.
    juce::Rectangle<int> warningBounds(int width, int height) const;

    std::array<std::unique_ptr<TemplateView>, 3> m_apLanes;
    std::unique_ptr<CTUSlider> m_pSlider;
    juce::ImageComponent m_playhead;
    juce::ImageComponent m_dropIcon;
    juce::ScrollBar m_scrollBar { false };
    juce::Label m_hint;
    PlayerAreaPlayer* m_pPlayer;
    GuiManager* m_pGuiManager;
    std::atomic<bool> m_bPlaying { false };
    std::atomic<bool> m_bFollowPlayback { false };
    bool m_bImporting = false;
    // The files of the drag that was last warned about: one warning a drag.
    juce::StringArray m_warnedDrag;
    int m_iWarningsShown = 0;
    std::unique_ptr<juce::AlertWindow> m_pWarning;
};
} // namespace Tumbra
