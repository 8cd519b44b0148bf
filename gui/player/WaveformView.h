#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/TemplateView.h"
#include "gui/player/TimeMapping.h"

#include <atomic>
#include <memory>

class GuiManager;

namespace Tumbra
{
class Thumbnail;

// What the waveform needs of the timeline it lies in. Without one (the view
// on its own), the window moves through the GUI manager directly and the
// playhead's x comes from the mapping.
class TimelineLaneHost
{
public:
    virtual ~TimelineLaneHost() = default;
    // Repaint, lay out and update the timeline now.
    virtual void refreshTimeline() = 0;
    // The scroll bar's visible range begins at start; it announces the move
    // asynchronously.
    virtual void scrollWindowTo(double start) = 0;
    virtual int getPlayheadMarkerX() = 0;
};

// The timeline's middle lane: the song's waveform with the A-B loop over it.
// A click seeks (and ends the loop), a shift-click moves the nearer loop
// edge, a horizontal drag draws a new loop or moves a held edge, a vertical
// drag zooms, and a new loop dragged past either side scrolls the window.
// A drag begins with the first move past a few pixels from the press and is
// decided from there: by the press and that move when they lie on one row or
// one column, else by the first two recorded positions that do.
class WaveformView : public TemplateView, public PlayerAreaPlayerListener, public GuiManagerListener
{
public:
    enum Command : int
    {
        kCommandUpdate = 0,
        kCommandSongChanged = 1,
        kCommandStopped = 2,
        kCommandWelcomeChanged = 3
    };
    enum DragMode : int
    {
        kUndecided = 0,
        kHorizontal = 1,
        kVertical = 2
    };
    enum HitZone : int
    {
        kNoGesture = -1,
        kNoEdge = 0,
        kEdgeA = 2,
        kEdgeB = 3
    };

    WaveformView();
    ~WaveformView() override;

    void customize() override;
    void update() override;
    void resized() override;
    juce::String getBackgroundName() override { return "BackgroundWaveform"; }
    void commandMessageReceived(int commandId) override;
    void paintOverChildren(juce::Graphics& g) override;

    void OnTUAudioPlayerManagerSongChanged() override;
    void OnTUAudioPlayerRepeatModeChanged(int mode) override;
    void songStopped() override;

    void welcomeViewChanged() override;
    void thumbnailZoomChanged() override;
    void thumbnailStartTimeChanged() override;
    void previewControllerViewChanged() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // The thumbnail scrolls itself; nothing goes on to the parent.
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    Thumbnail& getThumbnail() const noexcept { return *m_pThumbnail; }
    // The loop edges' tolerance in seconds at a zoom factor.
    static double edgeTolerance(double zoomFactor);
    // The time-to-pixel mapping of the current window at this width.
    TimeMapping mapping() const;

    // The gesture as far as it is seen from outside.
    int getDragMode() const noexcept { return m_iDragMode; }
    int getHitZone() const noexcept { return m_iHitZone; }
    bool isPressed() const noexcept { return m_bPressed; }
    bool isCancelled() const noexcept { return m_bCancelled; }

private:
    TimelineLaneHost* host() const;
    // The edge under x when the loop is on: kEdgeA, kEdgeB or kNoEdge.
    int edgeAt(int x) const;
    void setThumbnailCursor(const juce::MouseCursor& wanted);
    void dragFirst(const juce::MouseEvent& e);
    void dragHorizontal(const juce::MouseEvent& e);
    void autoScroll(int x);
    void storeMouseStatus(const juce::MouseEvent& e);
    void setLoopStart();
    void releaseClick(const juce::MouseEvent& e);
    void releaseHorizontal();
    void endGesture();
    void refreshHost();
    int playheadX() const;
    // While a new loop scrolled the window, its fixed end is where the
    // playhead (sent to A) now stands.
    void followPlayheadIfScrolled();

    std::unique_ptr<Thumbnail> m_pThumbnail;
    PlayerAreaPlayer* m_pPlayer;
    GuiManager* m_pGuiManager;
    bool m_bPressed = false;
    bool m_bLoopStartArmed = true;
    juce::Point<int> m_dragOrigin;
    juce::Point<int> m_dragCurrent;
    bool m_bAutoScrolled = false;
    int m_iDragMode = kUndecided;
    int m_iLastY = 0;
    int m_iHitZone = kNoGesture;
    bool m_bCancelled = false;
    juce::Array<juce::Point<int>> m_history;
    bool m_bEdgeGrabPending = false;
    double m_dLastSpan = 0.0;
    int m_iLastWidth = 0;
    // Written by the song player's notification, on whatever thread it comes.
    std::atomic<bool> m_bSongLoaded { false };
    bool m_bListening = false;
    juce::MouseCursor m_currentCursor;
};
} // namespace Tumbra
