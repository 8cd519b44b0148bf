#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/TaskDispatcher.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The heartbeat and shared view state of the user interface. One multi-timer
// serves every view: seven ticks (20, 50, 100, 200, 500, 5000 and 100,000 ms)
// call the matching idle operation of every listener, and the 20 ms tick
// applies the deferred repaint, cursor and refresh requests. It also places
// and removes the temporary views over the main pane (made by the application
// through ShellWindows::createView), keeps the "View" preferences section and
// small pieces of state several views share.
//
// Message thread only. Ticks and notifications run under the class lock (a
// recursive lock), so a listener may call back into the manager, and the
// loops re-read the list length before every call, so listeners may come and
// go during a tick.
class GuiManager : public CGRVSingleton<GuiManager>,
                   public CGRVListenerOwner<GuiManagerListener>,
                   private juce::MultiTimer,
                   public Tumbra::TaskFirer
{
public:
    enum TimerId : int
    {
        kTimer20 = 0,
        kTimer50,
        kTimer100,
        kTimer200,
        kTimer500,
        kTimer5000,
        kTimer100000,
        kNumTimers
    };
    static constexpr int kTimerIntervalsMs[kNumTimers] = { 20, 50, 100, 200, 500, 5000, 100000 };

    ~GuiManager() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &m_mInstanceLock; }
    void timerCallback(int timerId) override;
    // Kept for the preview bar and the count-in view; the manager fires no
    // events itself.
    void setDispatcher(Tumbra::TaskDispatcher* dispatcher) override { m_pTaskDispatcher = dispatcher; }
    Tumbra::TaskDispatcher* getTaskDispatcher() const noexcept { return m_pTaskDispatcher; }

    // Loads the view settings and starts the seven timers.
    void initialize();
    bool isTimerRunning(int timerId) const { return juce::MultiTimer::isTimerRunning(timerId); }
    int getTimerInterval(int timerId) const { return juce::MultiTimer::getTimerInterval(timerId); }

    void LoadViewFromPrefs();
    // Writes the view settings into the preferences and saves the file.
    void SaveViewToPrefs();

    // --- shared state
    void setEditor(int editor);
    int getEditor() const noexcept { return m_iEditor; }
    void setCatalogShown(int catalog, bool shown);
    bool isCatalogShown() const noexcept { return m_iCurrentCatalog >= 0; }
    // Whether the catalog of a chain module kind is the one shown.
    bool isCatalogShown(int kind) const noexcept;
    int getCurrentCatalog() const noexcept { return m_iCurrentCatalog; }
    void setKnobMode(int mode);
    // With asSliderStyle, 0 answers the rotary vertical-drag slider style and
    // 1 the rotary style; other values come back as stored.
    int getKnobMode(bool asSliderStyle) const;
    // The slider style for an answer of getKnobMode(true); a value that names
    // no framework style counts as mode 0.
    static juce::Slider::SliderStyle knobSliderStyle(int knobModeAnswer) noexcept;
    void SetTooltipEnabled(bool enabled);
    bool IsTooltipEnabled() const noexcept { return m_bHintsShown; }
    void SetTitleBarHeight(int height);
    int GetTitleBarHeight() const noexcept { return m_iTitleBarHeight; }
    void SetMainListView(juce::Component* view) noexcept { m_pMainListView = view; }
    juce::Component* GetMainListView() const noexcept { return m_pMainListView; }
    // Milliseconds between the last two 20 ms ticks.
    int getTickInterval() const noexcept { return m_iTickInterval; }
    // The millisecond counter the ticks are timed by: the framework's,
    // unless a test gives its own.
    using Clock = juce::uint32 (*)();
    void setClock(Clock clock) noexcept
    {
        m_clock = clock;
        m_uLastTickTime = clock();
    }

    // --- the song waveform's visible range; inert without a thumbnail
    void setThumbnail(juce::Component* thumbnail);
    void setThumbnailZoomFactor(double factor);
    double getThumbnailZoomFactor() const;
    void setThumbnailStartTime(double seconds);
    double getThumbnailStartTime() const;
    void setThumbnailStartEndTime(double start, double end);
    double getThumbnailEndTime() const;
    double getThumbnailDisplayedTime() const;
    void notifyThumnailSizeChanged();
    void setSongPositionSlider(juce::Component* slider) noexcept { m_pSongPositionSlider = slider; }
    bool isSongPositionSliderDragging() const;

    void registerEventTraveler(juce::Component* component);
    // A traveler that goes takes itself off the list.
    void unregisterEventTraveler(juce::Component* component) { m_apEventTravelers.removeAllInstancesOf(component); }
    void mouseEventTraveler(const juce::MouseEvent& event);

    void registerItemInfo(juce::Component* view);
    void unregisterItemInfo(juce::Component* view);
    bool isItemInfoShown() const noexcept { return !m_apItemInfoViews.isEmpty(); }
    void closeItemInfo();
    // 1 while the item information dialog shows its free-form page: the next
    // dialog opens on the same page. Lives for the run only.
    int itemInfoFreeformShown = 0;

    // --- the floating pedal-settings pane, which follows on the 500 ms tick
    void SetPedalPanePosition(int x, int y);
    void GetPedalPanePosition(int& x, int& y) const noexcept;
    juce::Component* getPedalSettingsWindow() const noexcept { return m_pPedalSettingsPane.get(); }
    void setPedalPaneWanted(bool wanted) noexcept { m_bPedalPaneWanted = wanted; }
    bool isPedalPaneWanted() const noexcept { return m_bPedalPaneWanted; }
    void HidePanesToShowModalWindow();
    void ShowPanesAfterModalWindow();
    void CheckPedalPaneVisibility();
    int PlatformAdjustPosY(int) const noexcept { return 0; }

    // --- temporary views over the main pane
    void setWelcomeToTumbraShown(bool show, bool hideOthers);
    void setProgramListShown(bool show, bool hideOthers);
    void setSuloSetListShown(bool show, bool hideOthers);
    void setiTunesListShown(bool show, bool hideOthers);
    void setRippingShown(bool show, bool hideOthers);
    void setAboutShown(bool show, bool hideOthers);
    void setRecordingInputView(bool show, bool hideOthers);
    void setWebBrowserShown(bool show, bool hideOthers);
    void setPreviewControlView(bool show, bool hideOthers);
    void setRecordingCountView(bool show);
    void hideAllTemporaryViews(bool unused);
    void setMainViewSize(int width, int height);

    bool isWelcomeToTumbraShown() const noexcept { return m_pWelcomeView != nullptr; }
    bool isProgramListShown() const noexcept { return m_pProgramList != nullptr; }
    bool isSuloSetListShown() const noexcept { return m_pSuloSetList != nullptr; }
    bool isiTunesListShown() const noexcept { return m_piTunesList != nullptr; }
    bool isRippingShown() const noexcept { return m_pRippingPane != nullptr; }
    bool isAboutShown() const noexcept { return m_pAboutView != nullptr; }
    bool isWebBrowserShown();
    bool isRecordingInputViewShown() const noexcept { return m_pRecordingInputView != nullptr; }
    bool isPreviewControlViewShown() const;
    bool isRecordingCountViewShown() const noexcept { return m_pRecordingCountView != nullptr; }

    juce::Component* getTemporaryView(Tumbra::TemporaryView kind) const;

    // The count-in beat, or -1 when the count cannot start (the song's item
    // is missing). Exposed for the count-in view's placement and its tests.
    static int countInPeriodMs(double tempo);
    int computeCountInPeriodMs() const;

private:
    friend class CGRVSingleton<GuiManager>;
    GuiManager();

    // Calls the operation on every listener under the class lock.
    template <typename Operation>
    void notifyListeners(Operation&& operation);

    void fadeOutAndDelete(std::unique_ptr<juce::Component>& view, int milliseconds);
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) const;
    void selectLibrary(const char* identifier) const;
    void setOverlay(bool shown) const;
    Tumbra::WaveformThumbnail* thumbnail() const;
    void createWebBrowserIfNeeded(juce::Component& pane, bool notify);
    // Hides the others when asked; the main pane, or null when there is none.
    juce::Component* beginTemporaryViewChange(bool hideOthers);
    bool showListView(juce::Component& pane, std::unique_ptr<juce::Component>& view, Tumbra::TemporaryView kind,
                      const char* list, juce::Point<int>& offset, juce::Point<int> place);

    juce::CriticalSection m_mInstanceLock;
    std::unique_ptr<juce::XmlElement> m_pViewSection;
    juce::Component* m_pMainListView = nullptr;
    std::unique_ptr<juce::Component> m_pPedalSettingsPane;
    Clock m_clock = &juce::Time::getMillisecondCounter;
    juce::uint32 m_uLastTickTime;
    int m_iTitleBarHeight = 0;
    int m_iFxPaneHeight = 432;
    int m_iPlayerPaneHeight = 248;
    int m_iPedalPaneX = 0;
    int m_iPedalPaneY = 0;
    int m_iTickInterval = 20;
    int m_iViewedComponentOnSide = 0;
    bool m_bPlayerZoomEnabled = true;
    bool m_bPedalPaneWanted = false;
    bool m_bHintsShown = true;
    bool m_bPedalPaneHiddenForModal = false;
    double m_dLibraryColumnSize = -0.22;
    double m_dMainListSize = -0.78;
    int m_iEditor = 0;
    juce::Component* m_pThumbnail = nullptr;
    std::unique_ptr<juce::Component> m_pWelcomeView;
    std::unique_ptr<juce::Component> m_pProgramList;
    std::unique_ptr<juce::Component> m_pSuloSetList;
    std::unique_ptr<juce::Component> m_piTunesList;
    std::unique_ptr<juce::Component> m_pRippingPane;
    std::unique_ptr<juce::Component> m_pAboutView;
    std::unique_ptr<juce::Component> m_pRecordingInputView;
    std::unique_ptr<juce::Component> m_pRecordingCountView;
    std::unique_ptr<juce::Component> m_pWebBrowser;
    std::unique_ptr<juce::Component> m_pPreviewController;
    juce::Component* m_pSongPositionSlider = nullptr;
    int m_iCurrentCatalog = -1;
    juce::Point<int> m_programListOffset { 0, 70 };
    juce::Point<int> m_iTunesListOffset { 10, 10 };
    juce::Point<int> m_suloSetListOffset { 0, 0 };
    juce::Array<juce::Component*> m_apEventTravelers;
    juce::Array<juce::Component*> m_apItemInfoViews;
    Tumbra::TaskDispatcher* m_pTaskDispatcher = nullptr;
};

// The preferences of the view settings.
namespace GuiManagerPrefs
{
inline constexpr const char* kViewSection = "View";
inline constexpr const char* kKnobModeSection = "BasicOperation";
inline constexpr const char* kKnobModeParam = "Settings";
inline constexpr const char* kKnobModeAttribute = "KnobMode";
} // namespace GuiManagerPrefs
