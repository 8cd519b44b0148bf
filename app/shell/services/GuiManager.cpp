/*
 * Holds the window state that views share, tells GuiManagerListener objects when it changes, and
 * creates, places and removes the views laid over the main pane. initialize loads the saved
 * settings and then starts the timers, whose callback passes the idle calls on; the destructor
 * saves the settings first. The methods that show or hide a temporary view mostly follow one path:
 * hide the others if asked, find the main pane, return if nothing would change, then create or
 * drop the view and notify. The pedal pane differs: callers set flags, and a timer tick applies
 * them. Windows, library and player are reached through ShellNeighbours pointers, which may be
 * null.
 */
#include "app/shell/services/GuiManager.h"

#include "app/core/Preferences.h"
#include "app/shell/services/CommandManager.h"
#include "effects/manager/TUEffectManager.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The library's built-in source lists the temporary lists show.
constexpr const char* kAllGuitarProgramsList = "be83859c0879f25f413476996e41f87a";
constexpr const char* kAllQXRProgramsList = "c17a240d2769d765f8cbcf04f5cfd2e2";
constexpr const char* kOnlineExchangeList = "6d17071a6f66a08b1577c4c2d345f6ff";
constexpr const char* kiTunesList = "2af74c816552a7feae9f1fd02ea9bdea";

constexpr int kAboutFadeMs = 500;
constexpr int kSlowFadeMs = 1000;
constexpr int kWebBrowserHeight = 480;

// The metronome: effect-manager group 3, its tempo and its start switch.
constexpr int kMetronomeGroup = 3;
constexpr int kMetronomeTempo = 0;
constexpr int kMetronomeSwitch = 4;
constexpr double kTempoWithMetronomeOff = 120.0;
constexpr double kHighestSongTempo = 400.0;

juce::ComponentAnimator& animator()
{
    return juce::Desktop::getInstance().getAnimator();
}

juce::Component* mainPane()
{
    auto* windows = Tumbra::ShellNeighbours::windows;
    return windows != nullptr ? windows->getMainPane() : nullptr;
}

// Puts the view above its siblings without giving it the keyboard focus. Callers pass false for
// visible when they fade the view in or show it later themselves.
void addOnTop(juce::Component& pane, juce::Component& view, bool visible)
{
    if (visible)
        pane.addAndMakeVisible(view);
    else
        pane.addChildComponent(view);
    view.toFront(false);
}

void centreInPane(juce::Component& view, juce::Component& pane, int width, int height)
{
    // A 400 x 300 view in an 800 x 600 pane lands at (200, 150). A view larger than the pane gets
    // a negative position and sticks out equally on both sides.
    view.setBounds((pane.getWidth() - width) / 2, (pane.getHeight() - height) / 2, width, height);
}

// A song's stored tempo, when it is one a song can have: a number from 0 to
// 400. Text that is no number, a negative tempo or one above 400 counts as
// missing (a negative tempo would run the whole count-in in a few ms).
bool readSongTempo(const juce::XmlElement& item, double& tempo)
{
    if (!item.hasAttribute("BPM"))
        return false;
    const juce::String text = item.getStringAttribute("BPM").trim();
    if (text.isEmpty())
        return false;
    const std::string utf8 = text.toStdString();
    char* end = nullptr;
    const double value = std::strtod(utf8.c_str(), &end);
    // No characters read, or characters left over, means the text is not a plain number: "120 bpm"
    // stops at the space and is refused. isfinite is needed because strtod also accepts "inf" and
    // "nan". On refusal tempo is left untouched, which computeCountInPeriodMs relies on for its
    // default.
    if (end == utf8.c_str() || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > kHighestSongTempo)
        return false;
    tempo = value;
    return true;
}
} // namespace

// Starting from the clock makes the first tick interval count from construction instead of from
// zero. Members are initialised in declaration order, so m_clock must stay declared ahead of
// m_uLastTickTime.
GuiManager::GuiManager()
    : m_uLastTickTime(m_clock())
{
}

GuiManager::~GuiManager()
{
    const juce::ScopedLock lock(sm_mCritical);
    // Has to run before m_pViewSection is reset: the save would otherwise start from a new, empty
    // element and lose the attributes this class does not write itself.
    SaveViewToPrefs();
    m_pViewSection.reset();
    m_pPedalSettingsPane.reset();
    for (int id = 0; id < kNumTimers; ++id)
        stopTimer(id);
    m_pWebBrowser.reset();
    m_pRecordingInputView.reset();
    m_pRecordingCountView.reset();
    // The preview bar is ours as well; nobody else would delete it.
    m_pPreviewController.reset();
}

// Calls the listeners in index order with the lock held. The lock is re-entrant, so a callback on
// the same thread may call back into methods that take it. The count is read again on each pass,
// so the bound follows a callback that adds or removes a listener.
template <typename Operation>
void GuiManager::notifyListeners(Operation&& operation)
{
    const juce::ScopedLock lock(sm_mCritical);
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            operation(*listener);
}

void GuiManager::initialize()
{
    // The settings come first so that the timer ticks, which place the pedal pane among other
    // things, work with the loaded values.
    LoadViewFromPrefs();
    for (int id = 0; id < kNumTimers; ++id)
        startTimer(id, kTimerIntervalsMs[id]);
}

void GuiManager::timerCallback(int timerId)
{
    const juce::ScopedLock lock(sm_mCritical);
    switch (timerId)
    {
        case kTimer20:
        {
            // The interval is measured, not assumed: clock readings of 1000 and 1023 give 23. It
            // is stored before the callbacks, so guiIdle20 already runs with this tick's value.
            const auto now = m_clock();
            m_iTickInterval = (int) (now - m_uLastTickTime);
            m_uLastTickTime = now;
            notifyListeners([](GuiManagerListener& l) { l.guiIdle20(); });
            // A second pass, so that guiIdle20 has run for the listeners before the first
            // CheckUpdates.
            notifyListeners([](GuiManagerListener& l) { l.CheckUpdates(); });
            break;
        }
        case kTimer50: notifyListeners([](GuiManagerListener& l) { l.guiIdle50(); }); break;
        case kTimer100: notifyListeners([](GuiManagerListener& l) { l.guiIdle100(); }); break;
        case kTimer200: notifyListeners([](GuiManagerListener& l) { l.guiIdle200(); }); break;
        case kTimer500:
            notifyListeners([](GuiManagerListener& l) { l.guiIdle500(); });
            // Comes after the listeners, so a pedal pane change they ask for in guiIdle500 takes
            // effect in the same tick.
            CheckPedalPaneVisibility();
            break;
        case kTimer5000: notifyListeners([](GuiManagerListener& l) { l.guiIdle5000(); }); break;
        case kTimer100000: notifyListeners([](GuiManagerListener& l) { l.guiIdle100000(); }); break;
        default: break;
    }
}

// ---------------------------------------------------------------- view settings

void GuiManager::LoadViewFromPrefs()
{
    const juce::ScopedLock lock(sm_mCritical);
    m_pViewSection.reset();

    juce::XmlElement* root = nullptr;
    if (auto* preferences = Preferences::sm_pInstance)
        root = preferences->GetRoot();

    if (root != nullptr)
    {
        for (auto* view : root->getChildWithTagNameIterator(GuiManagerPrefs::kViewSection))
        {
            // With several "View" elements the last one wins.
            m_pViewSection = std::make_unique<juce::XmlElement>(*view);
            // An attribute missing from the element resets its member to the default given here,
            // not to the value held before the load.
            m_iFxPaneHeight = view->getIntAttribute("FxPaneHeight", 0);
            m_iPlayerPaneHeight = view->getIntAttribute("PlayerPaneHeight", 0);
            m_bPlayerZoomEnabled = view->getBoolAttribute("PlayerZoomEnabled", false);
            m_iPedalPaneX = view->getIntAttribute("PedalSettings_X", 0);
            m_iPedalPaneY = view->getIntAttribute("PedalSettings_Y", 0);
            m_bHintsShown = view->getBoolAttribute("ShowHints", false);
            m_iViewedComponentOnSide = view->getBoolAttribute("ViewedComponentOnSide", false) ? 1 : 0;
            m_dLibraryColumnSize = view->getDoubleAttribute("LibraryLayoutRelativeSize_Library", -0.22);
            m_dMainListSize = view->getDoubleAttribute("LibraryLayoutRelativeSize_MainList", -0.78);
        }
    }

    // Without preferences, a root or a "View" element the members keep the values they had, and
    // later saves start from an empty section.
    if (m_pViewSection == nullptr)
        m_pViewSection = std::make_unique<juce::XmlElement>(GuiManagerPrefs::kViewSection);

    // Two sizes that both round to nothing would collapse the library layout.
    if ((int) (m_dLibraryColumnSize * 10.0) == 0 && (int) (m_dMainListSize * 10.0) == 0)
    {
        // The cast cuts towards zero, so a size counts as nothing when its magnitude is below 0.1:
        // -0.05 becomes -0.5 and then 0, while -0.22 becomes -2. Only when both sizes fail is the
        // pair replaced.
        m_dLibraryColumnSize = -0.22;
        m_dMainListSize = -0.78;
    }
}

void GuiManager::SaveViewToPrefs()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pViewSection == nullptr)
        m_pViewSection = std::make_unique<juce::XmlElement>(GuiManagerPrefs::kViewSection);

    // The members are written over the copy taken at load time, so attributes of the section that
    // are not listed here survive the save.
    auto& view = *m_pViewSection;
    view.setAttribute("FxPaneHeight", m_iFxPaneHeight);
    view.setAttribute("PlayerPaneHeight", m_iPlayerPaneHeight);
    // Flags are written as 1 or 0, which getBoolAttribute reads back as true or false.
    view.setAttribute("PlayerZoomEnabled", m_bPlayerZoomEnabled ? 1 : 0);
    view.setAttribute("PedalSettings_X", m_iPedalPaneX);
    view.setAttribute("PedalSettings_Y", m_iPedalPaneY);
    view.setAttribute("ViewedComponentOnSide", m_iViewedComponentOnSide);
    view.setAttribute("ShowHints", m_bHintsShown ? 1 : 0);
    view.setAttribute("LibraryLayoutRelativeSize_Library", m_dLibraryColumnSize);
    view.setAttribute("LibraryLayoutRelativeSize_MainList", m_dMainListSize);

    if (auto* preferences = Preferences::sm_pInstance)
    {
        if (preferences->GetRoot() == nullptr)
            return;
        // Passes on a copy, so m_pViewSection stays with this object and can be updated by the
        // next save.
        preferences->ReplaceSection(new juce::XmlElement(view));
        preferences->Save();
    }
}

// ---------------------------------------------------------------- shared state

void GuiManager::setEditor(int editor)
{
    m_iEditor = editor;
    notifyListeners([](GuiManagerListener& l) { l.editorChanged(); });
}

void GuiManager::setCatalogShown(int catalog, bool shown)
{
    // -1 means no catalog. Hiding sets it whatever number is passed, so the catalog argument then
    // matters only to the listeners.
    m_iCurrentCatalog = shown ? catalog : -1;
    notifyListeners([catalog, shown](GuiManagerListener& l) { l.catalogChanged(catalog, shown); });
}

bool GuiManager::isCatalogShown(int kind) const noexcept
{
    // The kinds are numbered differently from the catalogs: kind 3 covers catalogs 2, 3 and 4, so
    // with catalog 3 current only kind 3 answers true. Kinds 4 and 5 have no catalog and answer
    // false, and the value -1 matches no kind.
    const int c = m_iCurrentCatalog;
    switch (kind)
    {
        case 1: return c == 0;
        case 2: return c == 1;
        case 3: return c == 2 || c == 3 || c == 4;
        case 6: return c == 5;
        case 7: return c == 6;
        case 8: return c == 7;
        default: return false;
    }
}

void GuiManager::setKnobMode(int mode)
{
    // The mode lives only in the preferences. Without them nothing is stored, getKnobMode goes on
    // answering 0, and the listeners are still called.
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(GuiManagerPrefs::kKnobModeSection, GuiManagerPrefs::kKnobModeParam,
                                  GuiManagerPrefs::kKnobModeAttribute, mode);
    notifyListeners([](GuiManagerListener& l) { l.knobModeChanged(); });
}

int GuiManager::getKnobMode(bool asSliderStyle) const
{
    int mode = 0;
    if (auto* preferences = Preferences::sm_pInstance)
        mode = preferences->GetIntAttribute(GuiManagerPrefs::kKnobModeSection, GuiManagerPrefs::kKnobModeParam,
                                            GuiManagerPrefs::kKnobModeAttribute, 0);
    // Modes 0 and 1 are translated to JUCE styles. Other values are returned as stored, so
    // knobSliderStyle will take such a number directly as a style.
    if (asSliderStyle)
    {
        if (mode == 0)
            return juce::Slider::RotaryVerticalDrag;
        if (mode == 1)
            return juce::Slider::Rotary;
    }
    return mode;
}

juce::Slider::SliderStyle GuiManager::knobSliderStyle(int knobModeAnswer) noexcept
{
    // Casting a number outside the enum would give a style JUCE does not know, so it falls back to
    // vertical drag. The argument should come from getKnobMode(true): a plain mode 0 would be
    // taken for LinearHorizontal, the first style.
    if (knobModeAnswer < juce::Slider::LinearHorizontal || knobModeAnswer > juce::Slider::ThreeValueVertical)
        return juce::Slider::RotaryVerticalDrag;
    return static_cast<juce::Slider::SliderStyle>(knobModeAnswer);
}

void GuiManager::SetTooltipEnabled(bool enabled)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (enabled == m_bHintsShown)
        return;
    // Changes only the member; the preferences get the new value at the next SaveViewToPrefs.
    m_bHintsShown = enabled;
    notifyListeners([](GuiManagerListener& l) { l.tooltipOnOffChanged(); });
}

void GuiManager::SetTitleBarHeight(int height)
{
    if (height == m_iTitleBarHeight)
        return;
    m_iTitleBarHeight = height;
    notifyListeners([](GuiManagerListener& l) { l.viewSizeChanged(); });
}

// ---------------------------------------------------------------- waveform range

void GuiManager::setThumbnail(juce::Component* thumbnailComponent)
{
    // Not owned. A plain pointer is kept and cast on later calls, so it has to be replaced or set
    // to null before the component is deleted.
    m_pThumbnail = thumbnailComponent;
}

// Null when no component is set or when the one set is not a WaveformThumbnail. The setters below
// then do nothing and call no listener, so a zoom or time given too early is not remembered.
Tumbra::WaveformThumbnail* GuiManager::thumbnail() const
{
    return dynamic_cast<Tumbra::WaveformThumbnail*>(m_pThumbnail);
}

void GuiManager::setThumbnailZoomFactor(double factor)
{
    if (auto* t = thumbnail())
    {
        t->setZoomFactor(factor);
        notifyListeners([](GuiManagerListener& l) { l.thumbnailZoomChanged(); });
    }
}

double GuiManager::getThumbnailZoomFactor() const
{
    auto* t = thumbnail();
    return t != nullptr ? t->getZoomFactor() : 0.0;
}

void GuiManager::setThumbnailStartTime(double seconds)
{
    if (auto* t = thumbnail())
    {
        t->setStartTime(seconds);
        notifyListeners([](GuiManagerListener& l) { l.thumbnailStartTimeChanged(); });
    }
}

double GuiManager::getThumbnailStartTime() const
{
    auto* t = thumbnail();
    return t != nullptr ? t->getStartTime() : 0.0;
}

void GuiManager::setThumbnailStartEndTime(double start, double end)
{
    if (auto* t = thumbnail())
    {
        // Moves both ends in one step, so the listeners hear of the new range once, through the
        // start time callback.
        t->setStartEndTime(start, end);
        notifyListeners([](GuiManagerListener& l) { l.thumbnailStartTimeChanged(); });
    }
}

double GuiManager::getThumbnailEndTime() const
{
    auto* t = thumbnail();
    return t != nullptr ? t->getEndTime() : 0.0;
}

double GuiManager::getThumbnailDisplayedTime() const
{
    auto* t = thumbnail();
    // Falls back to 100.0 and not to 0.0 like the other getters, so a caller that divides by the
    // displayed time does not meet zero when there is no thumbnail.
    return t != nullptr ? t->getDisplayedTime() : 100.0;
}

void GuiManager::notifyThumnailSizeChanged()
{
    notifyListeners([](GuiManagerListener& l) { l.thumbnailSizeChanged(); });
}

bool GuiManager::isSongPositionSliderDragging() const
{
    // Counts from the press of the button, before the slider has moved.
    return m_pThumbnail != nullptr && m_pSongPositionSlider != nullptr && m_pSongPositionSlider->isMouseButtonDown();
}

void GuiManager::registerEventTraveler(juce::Component* component)
{
    m_apEventTravelers.add(component);
}

void GuiManager::mouseEventTraveler(const juce::MouseEvent& event)
{
    // Components are not checked when they register; one that is no MouseDownTraveler is passed
    // over here.
    for (auto* component : m_apEventTravelers)
        if (auto* traveler = dynamic_cast<Tumbra::MouseDownTraveler*>(component))
            traveler->mouseDownByOthers(event);
}

void GuiManager::registerItemInfo(juce::Component* view)
{
    m_apItemInfoViews.add(view);
    notifyListeners([](GuiManagerListener& l) { l.itemInfoViewChanged(); });
}

void GuiManager::unregisterItemInfo(juce::Component* view)
{
    const int index = m_apItemInfoViews.indexOf(view);
    // A view that is not registered is ignored without a callback, so a dialog may unregister
    // twice.
    if (index < 0)
        return;
    m_apItemInfoViews.remove(index);
    notifyListeners([](GuiManagerListener& l) { l.itemInfoViewChanged(); });
}

void GuiManager::closeItemInfo()
{
    // A dialog that exits unregisters itself: walk a copy.
    const auto views = m_apItemInfoViews;
    // Records whether a dialog was asked to exit, so that hideAllTemporaryViews, which calls this
    // method each time, does not notify listeners when none is open.
    bool asked = false;
    for (auto* view : views)
    {
        if (auto* info = dynamic_cast<Tumbra::ItemInfoControl*>(view))
        {
            info->exit();
            asked = true;
        }
    }
    if (asked)
        notifyListeners([](GuiManagerListener& l) { l.itemInfoViewChanged(); });
}

// ---------------------------------------------------------------- pedal pane

void GuiManager::SetPedalPanePosition(int x, int y)
{
    // The position is kept even while there is no pane; CheckPedalPaneVisibility applies it when
    // it creates or shows one.
    m_iPedalPaneX = x;
    m_iPedalPaneY = y;
    if (m_pPedalSettingsPane != nullptr)
        m_pPedalSettingsPane->setTopLeftPosition(x, y);
}

void GuiManager::GetPedalPanePosition(int& x, int& y) const noexcept
{
    x = m_iPedalPaneX;
    y = m_iPedalPaneY;
}

void GuiManager::HidePanesToShowModalWindow()
{
    const juce::ScopedLock lock(sm_mCritical);
    // Only flags change here; the pane itself disappears at the next kTimer500 tick. The hidden
    // flag is set only if the pane was wanted, so ShowPanesAfterModalWindow does not open a pane
    // that was closed before. A second call finds the pane unwanted and leaves the flag as it is.
    if (m_bPedalPaneWanted)
    {
        m_bPedalPaneHiddenForModal = true;
        m_bPedalPaneWanted = false;
    }
}

void GuiManager::ShowPanesAfterModalWindow()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_bPedalPaneHiddenForModal)
    {
        m_bPedalPaneHiddenForModal = false;
        m_bPedalPaneWanted = true;
    }
}

void GuiManager::CheckPedalPaneVisibility()
{
    const juce::ScopedLock lock(sm_mCritical);
    // The first tick with a main window only creates the pane, hidden, and returns. Showing it
    // waits for a later tick, even if it is already wanted. If creation fails, the next tick tries
    // again.
    if (m_pPedalSettingsPane == nullptr)
    {
        auto* windows = Tumbra::ShellNeighbours::windows;
        if (windows != nullptr && windows->hasMainWindow())
        {
            m_pPedalSettingsPane = createView(Tumbra::TemporaryView::pedalSettings);
            if (m_pPedalSettingsPane != nullptr)
            {
                m_pPedalSettingsPane->setTopLeftPosition(m_iPedalPaneX, m_iPedalPaneY);
                m_pPedalSettingsPane->setVisible(false);
            }
        }
        return;
    }

    auto& pane = *m_pPedalSettingsPane;
    // Acts only on a difference between the wanted and the real state, so the steady case costs
    // nothing and does not keep raising the pane.
    if (pane.isVisible() == m_bPedalPaneWanted)
        return;

    if (m_bPedalPaneWanted)
    {
        pane.setTopLeftPosition(m_iPedalPaneX, m_iPedalPaneY);
        pane.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        pane.setAlwaysOnTop(true);
        pane.toFront(false);
        pane.setVisible(true);
    }
    else
    {
        pane.setVisible(false);
    }
}

// ---------------------------------------------------------------- temporary views

std::unique_ptr<juce::Component> GuiManager::createView(Tumbra::TemporaryView kind) const
{
    // Null both when there is no window service and when the service creates no view, so callers
    // check the result before using it.
    auto* windows = Tumbra::ShellNeighbours::windows;
    return windows != nullptr ? windows->createView(kind) : nullptr;
}

void GuiManager::selectLibrary(const char* identifier) const
{
    if (auto* library = Tumbra::ShellNeighbours::library)
        library->SetSelectedLibraryByID(juce::Uuid(identifier), false);
}

void GuiManager::setOverlay(bool shown) const
{
    if (auto* windows = Tumbra::ShellNeighbours::windows)
        windows->setOverlayShown(shown);
}

void GuiManager::fadeOutAndDelete(std::unique_ptr<juce::Component>& view, int milliseconds)
{
    // A null view is accepted, so callers may ask for a fade without checking first. A view that
    // is hidden or has no parent is deleted without a fade.
    if (view == nullptr)
        return;
    // The animator fades a snapshot in the view's place, so the view itself
    // can go at once.
    if (view->getParentComponent() != nullptr && view->isVisible())
        animator().fadeOut(view.get(), milliseconds);
    view.reset();
}

juce::Component* GuiManager::beginTemporaryViewChange(bool hideOthers)
{
    // The hide calls pass false for their own hideOthers, which keeps this from recursing. They
    // also cover the view about to be shown: asking for the About view with hideOthers while it is
    // open closes it and builds a new one. Hiding is tried even if there turns out to be no main
    // pane.
    if (hideOthers)
        hideAllTemporaryViews(false);
    return mainPane();
}

bool GuiManager::showListView(juce::Component& pane, std::unique_ptr<juce::Component>& view,
                              Tumbra::TemporaryView kind, const char* list, juce::Point<int>& offset,
                              juce::Point<int> place)
{
    // The library selection is made first, so the list view is created and initialised with its
    // source list already selected.
    selectLibrary(list);
    view = createView(kind);
    if (view == nullptr)
        return false;
    if (auto* windows = Tumbra::ShellNeighbours::windows)
        windows->initializeView(kind, *view);
    addOnTop(pane, *view, true);
    // The offset and the view pointer must both be set before the main pane is refreshed, because
    // setMainViewSize works out the real size from them. The 1 x 1 bounds only hold the position
    // until then.
    offset = place;
    view->setBounds(offset.x, offset.y, 1, 1);
    // The main pane sizes the list when it lays itself out.
    if (auto* windows = Tumbra::ShellNeighbours::windows)
        windows->refreshMainPane();
    return true;
}

void GuiManager::setWelcomeToTumbraShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    if (show)
    {
        if (m_pWelcomeView != nullptr)
            return;
        m_pWelcomeView = createView(Tumbra::TemporaryView::welcome);
        if (m_pWelcomeView == nullptr)
            return;
        addOnTop(*pane, *m_pWelcomeView, true);
        // The view keeps the size it was created with and is only moved to the centre.
        centreInPane(*m_pWelcomeView, *pane, m_pWelcomeView->getWidth(), m_pWelcomeView->getHeight());
        setOverlay(true);
        notifyListeners([](GuiManagerListener& l) { l.welcomeViewChanged(); });
    }
    else
    {
        if (m_pWelcomeView == nullptr)
            return;
        fadeOutAndDelete(m_pWelcomeView, kSlowFadeMs);
        setOverlay(false);
        // The audio device is checked only when an open welcome view is really closed; the early
        // return above skips it otherwise.
        if (auto* device = Tumbra::ShellNeighbours::deviceManager)
            device->checkAudioDeviceSelected(true);
        notifyListeners([](GuiManagerListener& l) { l.welcomeViewChanged(); });
    }
}

void GuiManager::setProgramListShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    if (show)
    {
        if (m_pProgramList != nullptr)
            return;
        // The source list follows the editor at the moment of opening. A later setEditor does not
        // change a list that is already open.
        if (!showListView(*pane, m_pProgramList, Tumbra::TemporaryView::programList,
                          m_iEditor == 0 ? kAllGuitarProgramsList : kAllQXRProgramsList, m_programListOffset, { 0, 70 }))
            return;
        // The program list leaves the rest of the window usable: no overlay.
        notifyListeners([](GuiManagerListener& l) { l.programListChanged(); });
    }
    else
    {
        if (m_pProgramList == nullptr)
            return;
        m_pProgramList.reset();
        setOverlay(false);
        notifyListeners([](GuiManagerListener& l) { l.programListChanged(); });
    }
}

void GuiManager::setSuloSetListShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    if (show)
    {
        if (m_pSuloSetList != nullptr)
            return;
        // The overlay goes up only once the list exists, so a failed creation leaves the window
        // uncovered.
        if (showListView(*pane, m_pSuloSetList, Tumbra::TemporaryView::suloSetList, kOnlineExchangeList,
                         m_suloSetListOffset, { 0, 0 }))
            setOverlay(true);
    }
    else
    {
        if (m_pSuloSetList == nullptr)
            return;
        m_pSuloSetList.reset();
        setOverlay(false);
    }
}

void GuiManager::setiTunesListShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    // Both branches test the pointer instead of returning early, so the menu is refreshed at the
    // end even when the list did not change.
    if (show && m_piTunesList == nullptr)
    {
        setOverlay(true);
        showListView(*pane, m_piTunesList, Tumbra::TemporaryView::iTunesList, kiTunesList, m_iTunesListOffset,
                     { 10, 10 });
    }
    else if (!show && m_piTunesList != nullptr)
    {
        m_piTunesList.reset();
        setOverlay(false);
    }

    // "Import iTunes" depends on this list.
    if (auto* commands = CommandManager::sm_pInstance)
        commands->menuItemsChanged();
}

void GuiManager::setRippingShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    if (show)
    {
        if (m_pRippingPane != nullptr)
            return;
        setOverlay(true);
        m_pRippingPane = createView(Tumbra::TemporaryView::ripping);
        if (m_pRippingPane == nullptr)
            return;
        addOnTop(*pane, *m_pRippingPane, true);
        centreInPane(*m_pRippingPane, *pane, m_pRippingPane->getWidth(), m_pRippingPane->getHeight());
        // Modal from here on, with the keyboard focus. The loop below then raises the open modal
        // components, this one included, without moving the focus.
        m_pRippingPane->enterModalState(true);
        auto* modal = juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal->getNumModalComponents(); ++i)
            if (auto* component = modal->getModalComponent(i))
                component->toFront(false);
    }
    else
    {
        if (m_pRippingPane == nullptr)
            return;
        // The modal state is ended with result 0 while the view still exists; the next line
        // destroys it.
        m_pRippingPane->exitModalState(0);
        m_pRippingPane.reset();
        setOverlay(false);
    }
}

void GuiManager::setAboutShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    if (show)
    {
        if (m_pAboutView != nullptr)
            return;
        if (auto* windows = Tumbra::ShellNeighbours::windows)
            windows->hidePreferencesWindow();
        setOverlay(true);
        m_pAboutView = createView(Tumbra::TemporaryView::about);
        if (m_pAboutView == nullptr)
        {
            // The overlay went up before the view was created, so it has to come down again when
            // there is no view to go with it.
            setOverlay(false);
            return;
        }
        // Added hidden because fadeIn makes the view visible itself, starting from transparent.
        // Adding it visible would show it at full strength at once.
        addOnTop(*pane, *m_pAboutView, false);
        centreInPane(*m_pAboutView, *pane, m_pAboutView->getWidth(), m_pAboutView->getHeight());
        animator().fadeIn(m_pAboutView.get(), kAboutFadeMs);
        notifyListeners([](GuiManagerListener& l) { l.aboutViewChanged(); });
        // Does not block: the modal state is entered and the method returns, so closing goes
        // through a separate call with show set to false.
        m_pAboutView->enterModalState(true);
    }
    else
    {
        if (m_pAboutView == nullptr)
            return;
        m_pAboutView->exitModalState(0);
        fadeOutAndDelete(m_pAboutView, kAboutFadeMs);
        setOverlay(false);
        notifyListeners([](GuiManagerListener& l) { l.aboutViewChanged(); });
    }
}

void GuiManager::setRecordingInputView(bool show, bool hideOthers)
{
    if (hideOthers)
        hideAllTemporaryViews(false);

    // Hiding needs no main pane and comes before the lookup, unlike in most of the other views.
    // This view has neither an overlay nor a listener callback.
    if (!show)
    {
        fadeOutAndDelete(m_pRecordingInputView, kSlowFadeMs);
        return;
    }

    auto* pane = mainPane();
    if (pane == nullptr || m_pRecordingInputView != nullptr)
        return;
    m_pRecordingInputView = createView(Tumbra::TemporaryView::recordingInput);
    if (m_pRecordingInputView == nullptr)
        return;
    addOnTop(*pane, *m_pRecordingInputView, true);
    // The position and height are fixed and the width follows the pane: 1000 pixels of pane give a
    // view 800 wide. setMainViewSize does not adjust it later.
    m_pRecordingInputView->setBounds(201, 285, pane->getWidth() - 200, 195);
}

void GuiManager::createWebBrowserIfNeeded(juce::Component& pane, bool notify)
{
    // The browser is created once and afterwards only shown and hidden. notify is false when
    // isWebBrowserShown creates it, so that a question about its state calls no listener.
    if (m_pWebBrowser != nullptr)
        return;
    m_pWebBrowser = createView(Tumbra::TemporaryView::webBrowser);
    if (m_pWebBrowser == nullptr)
        return;
    addOnTop(pane, *m_pWebBrowser, false);
    if (notify)
        notifyListeners([](GuiManagerListener& l) { l.webBrowserViewChanged(); });
}

void GuiManager::setWebBrowserShown(bool show, bool hideOthers)
{
    auto* pane = beginTemporaryViewChange(hideOthers);
    if (pane == nullptr)
        return;

    if (show)
    {
        // The first showing calls the listeners twice, once for the creation and once when the
        // view becomes visible.
        createWebBrowserIfNeeded(*pane, true);
        if (m_pWebBrowser == nullptr || m_pWebBrowser->isVisible())
            return;
        m_pWebBrowser->setVisible(true);
        m_pWebBrowser->setBounds(0, 0, pane->getWidth(), kWebBrowserHeight);
        m_pWebBrowser->toFront(false);
        notifyListeners([](GuiManagerListener& l) { l.webBrowserViewChanged(); });
    }
    else
    {
        if (m_pWebBrowser == nullptr || !m_pWebBrowser->isVisible())
            return;
        m_pWebBrowser->toBack();
        m_pWebBrowser->setVisible(false);
        notifyListeners([](GuiManagerListener& l) { l.webBrowserViewChanged(); });
    }
}

bool GuiManager::isWebBrowserShown()
{
    // More than a query: if there is a main pane, it creates the hidden browser as a side effect.
    if (m_pWebBrowser == nullptr)
        if (auto* pane = mainPane())
            createWebBrowserIfNeeded(*pane, false);
    return m_pWebBrowser != nullptr && m_pWebBrowser->isVisible();
}

void GuiManager::setPreviewControlView(bool show, bool hideOthers)
{
    if (hideOthers)
        hideAllTemporaryViews(false);

    // The bar is created even when the call is to hide it, which hideAllTemporaryViews may do. It
    // then has no parent until it is first shown.
    if (m_pPreviewController == nullptr)
        m_pPreviewController = createView(Tumbra::TemporaryView::previewController);
    if (m_pPreviewController == nullptr)
        return;
    // Repeated on each call, so an existing bar also receives a dispatcher that has changed since.
    if (auto* firer = dynamic_cast<Tumbra::TaskFirer*>(m_pPreviewController.get()))
        firer->setDispatcher(m_pTaskDispatcher);

    if (!show)
    {
        if (!m_pPreviewController->isVisible())
            return;
        m_pPreviewController->setVisible(false);
        notifyListeners([](GuiManagerListener& l) { l.previewControllerViewChanged(); });
        return;
    }

    auto* pane = mainPane();
    if (pane == nullptr || m_pPreviewController->isVisible())
        return;
    // Adds the bar on its first showing, and again if the main pane is no longer the component it
    // was added to.
    if (m_pPreviewController->getParentComponent() != pane)
        addOnTop(*pane, *m_pPreviewController, false);
    m_pPreviewController->toFront(false);
    m_pPreviewController->setBounds(201, 380, 500, 100);
    m_pPreviewController->setVisible(true);
    notifyListeners([](GuiManagerListener& l) { l.previewControllerViewChanged(); });
}

bool GuiManager::isPreviewControlViewShown() const
{
    return m_pPreviewController != nullptr && m_pPreviewController->isVisible();
}

int GuiManager::countInPeriodMs(double tempo)
{
    // A tempo that cuts to 0, such as 0 or 0.6, would divide by zero or give a very long beat, so
    // it counts as 120 beats a minute, which is 500 ms.
    if ((int) tempo == 0)
        return 500;
    // Halves go to the even neighbour.
    return (int) std::nearbyint(60000.0 / tempo);
}

int GuiManager::computeCountInPeriodMs() const
{
    auto* effects = CTUEffectManager::sm_pInstance;
    const double metronomeTempo =
        effects != nullptr ? effects->GetParameter(kMetronomeGroup, kMetronomeTempo, -1) : kTempoWithMetronomeOff;
    // Without an effect manager the metronome counts as off; otherwise a value other than 0 means
    // on.
    const bool metronomeOn = effects != nullptr && effects->GetParameter(kMetronomeGroup, kMetronomeSwitch, -1) != 0.0;

    // A song's own tempo wins whether the metronome is on or off: the user
    // counts in to the song. Without one, the metronome's tempo, or 120 with
    // the metronome off.
    double tempo = metronomeOn ? metronomeTempo : kTempoWithMetronomeOff;
    auto* player = Tumbra::ShellNeighbours::songPlayer;
    if (player != nullptr && !player->isSongEmpty(false))
    {
        auto* library = Tumbra::ShellNeighbours::library;
        const juce::XmlElement* item = nullptr;
        if (library != nullptr)
        {
            // The original id is tried first, and the song's own id only if the library has no
            // item for it.
            item = library->FindMusicItem(player->GetSongOriginalID());
            if (item == nullptr)
                item = library->FindMusicItem(player->GetSongID());
        }
        // A song is loaded but the library does not know it. The negative value cannot be mistaken
        // for a period, and setRecordingCountView takes it as the sign not to start the beats.
        if (item == nullptr)
            return -1;
        // The result can be ignored, since a refused tempo leaves the default in place. With the
        // metronome on at 90, a song without a BPM gives 667 ms and one with a BPM of 150 gives
        // 400 ms.
        readSongTempo(*item, tempo);
    }
    return countInPeriodMs(tempo);
}

void GuiManager::setRecordingCountView(bool show)
{
    if (!show)
    {
        if (m_pRecordingCountView == nullptr)
            return;
        if (auto* parent = m_pRecordingCountView->getParentComponent())
            parent->removeChildComponent(m_pRecordingCountView.get());
        m_pRecordingCountView.reset();
        return;
    }

    auto* pane = mainPane();
    if (pane == nullptr || m_pRecordingCountView != nullptr)
        return;
    m_pRecordingCountView = createView(Tumbra::TemporaryView::recordingCount);
    if (m_pRecordingCountView == nullptr)
        return;
    // The dispatcher is handed over before the beats start, so the view has it from the first
    // beat.
    if (auto* firer = dynamic_cast<Tumbra::TaskFirer*>(m_pRecordingCountView.get()))
        firer->setDispatcher(m_pTaskDispatcher);
    addOnTop(*pane, *m_pRecordingCountView, true);
    // With the pane's own size the centred position is (0, 0), so the view covers the whole pane.
    centreInPane(*m_pRecordingCountView, *pane, pane->getWidth(), pane->getHeight());

    const int period = computeCountInPeriodMs();
    if (period < 0)
        return; // no item for the song: the view stays dimmed until closed
    if (auto* count = dynamic_cast<Tumbra::RecordingCountControl*>(m_pRecordingCountView.get()))
    {
        // The count is set before startBeats, so the beats begin with it in place.
        count->setPreCount(6);
        count->startBeats(period);
    }
}

void GuiManager::hideAllTemporaryViews(bool)
{
    // The second false in these calls stops them from coming back here. The argument of this
    // method is not used. The recording count view and the pedal pane are not touched.
    setAboutShown(false, false);
    setProgramListShown(false, false);
    setiTunesListShown(false, false);
    setSuloSetListShown(false, false);
    setRippingShown(false, false);
    setRecordingInputView(false, false);
    setWebBrowserShown(false, false);
    closeItemInfo();
    auto* player = Tumbra::ShellNeighbours::songPlayer;
    // The preview bar stays up while the player is in a preview. Without a player it is hidden.
    if (player == nullptr || !player->IsInPreview())
        setPreviewControlView(false, false);
    setWelcomeToTumbraShown(false, false);
}

void GuiManager::setMainViewSize(int width, int height)
{
    // Resizes one view at most, the first in this order that exists. For a width of 1000, the
    // program list at offset (0, 70) becomes 1000 x 430 and the iTunes list at (10, 10) becomes
    // 990 x 510. The test is existence, not visibility, so a hidden web browser is resized too.
    if (m_pProgramList != nullptr)
        m_pProgramList->setSize(width - m_programListOffset.x, m_programListOffset.y + 360);
    else if (m_pSuloSetList != nullptr)
        m_pSuloSetList->setSize(width - m_suloSetListOffset.x, m_suloSetListOffset.y + 500);
    else if (m_piTunesList != nullptr)
        m_piTunesList->setSize(width - m_iTunesListOffset.x, m_iTunesListOffset.y + 500);
    else if (m_pAboutView != nullptr)
    {
        if (auto* pane = m_pAboutView->getParentComponent())
            centreInPane(*m_pAboutView, *pane, width, height);
        else
            m_pAboutView->setSize(width, height);
        // A fade still running would carry the view back to its old bounds:
        // aim it at the new ones, so that only its opacity moves.
        if (animator().isAnimating(m_pAboutView.get()))
            animator().animateComponent(m_pAboutView.get(), m_pAboutView->getBounds(), 1.0f, kAboutFadeMs, false,
                                        1.0, 1.0);
    }
    else if (m_pWebBrowser != nullptr)
        m_pWebBrowser->setSize(width, kWebBrowserHeight);
}

juce::Component* GuiManager::getTemporaryView(Tumbra::TemporaryView kind) const
{
    using Tumbra::TemporaryView;
    // The returned pointer stays owned by this object and is null until the view is created.
    // Non-null does not mean visible: the web browser, the preview bar and the pedal pane go on
    // existing while hidden.
    switch (kind)
    {
        case TemporaryView::welcome: return m_pWelcomeView.get();
        case TemporaryView::programList: return m_pProgramList.get();
        case TemporaryView::suloSetList: return m_pSuloSetList.get();
        case TemporaryView::iTunesList: return m_piTunesList.get();
        case TemporaryView::ripping: return m_pRippingPane.get();
        case TemporaryView::about: return m_pAboutView.get();
        case TemporaryView::recordingInput: return m_pRecordingInputView.get();
        case TemporaryView::webBrowser: return m_pWebBrowser.get();
        case TemporaryView::previewController: return m_pPreviewController.get();
        case TemporaryView::recordingCount: return m_pRecordingCountView.get();
        case TemporaryView::pedalSettings: return m_pPedalSettingsPane.get();
    }
    return nullptr;
}
