#include "app/shell/services/GuiManager.h"
#include "tests/app/shell/ShellFakes.h"

#include <gtest/gtest.h>

using namespace shelltest;
using Tumbra::TemporaryView;

namespace
{
// Counts the repaints that reach a visible component.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter(int& count)
        : m_count(count)
    {
    }
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++m_count, false; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++m_count, false; }
    void releaseResources() override {}

private:
    int& m_count;
};

struct ViewListener : juce::Component, GuiManagerListener
{
    ViewListener()
    {
        setVisible(true);
        setCachedComponentImage(new RepaintCounter(repaints));
    }
    void guiIdle20() override { ticks.add(20); }
    void guiIdle50() override { ticks.add(50); }
    void guiIdle100() override { ticks.add(100); }
    void guiIdle200() override { ticks.add(200); }
    void guiIdle500() override { ticks.add(500); }
    void guiIdle5000() override { ticks.add(5000); }
    void guiIdle100000() override { ticks.add(100000); }
    void OnTUGuiRefresh(int code) override { refreshes.add(code); }
    void aboutViewChanged() override { changes.add("about"); }
    void welcomeViewChanged() override { changes.add("welcome"); }
    void programListChanged() override { changes.add("programList"); }
    void itemInfoViewChanged() override { changes.add("itemInfo"); }
    void webBrowserViewChanged() override { changes.add("webBrowser"); }
    void previewControllerViewChanged() override { changes.add("preview"); }
    void knobModeChanged() override { changes.add("knobMode"); }

    int repaints = 0;
    juce::Array<int> ticks;
    juce::Array<int> refreshes;
    juce::StringArray changes;
};

class GuiManagerTest : public testing::Test
{
protected:
    GuiManagerTest() { manager = GuiManager::CreateInstance(); }
    ~GuiManagerTest() override
    {
        while (GuiManager::sm_pInstance != nullptr)
            GuiManager::DestroyInstance();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ScopedPreferences preferences;
    FakeWindows windows;
    ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    GuiManager* manager = nullptr;
};
} // namespace

TEST_F(GuiManagerTest, SevenTimersRunAndEachIdCallsItsOwnIdleOperation)
{
    manager->initialize();
    for (int id = 0; id < GuiManager::kNumTimers; ++id)
    {
        EXPECT_TRUE(manager->isTimerRunning(id));
        EXPECT_EQ(manager->getTimerInterval(id), GuiManager::kTimerIntervalsMs[id]);
    }

    ViewListener listener;
    manager->AddListener(&listener);
    for (int id = 0; id <= GuiManager::kNumTimers; ++id) // the id past the last does nothing
        manager->timerCallback(id);
    EXPECT_EQ(listener.ticks, juce::Array<int>({ 20, 50, 100, 200, 500, 5000, 100000 }));
    manager->RemoveListener(&listener);
}

TEST_F(GuiManagerTest, RequestsBetweenTwoTicksCollapseIntoOneRepaintAndTheLatestRefresh)
{
    ViewListener listener;
    manager->AddListener(&listener);
    const int before = listener.repaints;
    listener.RequireRepaint();
    listener.RequireRepaint();
    listener.RequireRefresh(7);
    listener.RequireRefresh(9);
    listener.RequireChangeMouseCursor(juce::MouseCursor::CrosshairCursor, false);
    EXPECT_EQ(listener.repaints, before); // nothing happens before the tick

    manager->timerCallback(GuiManager::kTimer20);
    EXPECT_EQ(listener.repaints, before + 1);
    EXPECT_EQ(listener.refreshes, juce::Array<int>({ 9 }));
    EXPECT_TRUE(listener.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::CrosshairCursor));

    manager->timerCallback(GuiManager::kTimer20);
    EXPECT_EQ(listener.repaints, before + 1);
    EXPECT_EQ(listener.refreshes.size(), 1);
    manager->RemoveListener(&listener);
}

TEST_F(GuiManagerTest, ListenersMayLeaveDuringATickAndRefreshesReachPlainListeners)
{
    struct Leaving : GuiManagerListener
    {
        void guiIdle20() override { GuiManager::sm_pInstance->RemoveListener(this); }
    } leaving;
    struct Plain : GuiManagerListener
    {
        void OnTUGuiRefresh(int code) override { codes.add(code); }
        juce::Array<int> codes;
    } plain;
    manager->AddListener(&leaving);
    manager->AddListener(&plain);
    plain.RequireRefresh(3);
    manager->timerCallback(GuiManager::kTimer20);
    EXPECT_EQ(plain.codes, juce::Array<int>({ 3 }));
    manager->RemoveListener(&plain);
}

namespace
{
juce::uint32 fakeNow = 0;
} // namespace

TEST_F(GuiManagerTest, TheTickIntervalIsTheMeasuredTimeBetweenTheLastTwoTicks)
{
    EXPECT_EQ(manager->getTickInterval(), 20);
    manager->setClock([] { return fakeNow; });
    // The counter as it runs, and across its wrap after 49 days.
    const struct { juce::uint32 first, second; int interval; } cases[] = {
        { 1000u, 1045u, 45 }, { 1045u, 1045u, 0 }, { 0xffffffe0u, 0x0du, 45 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        fakeNow = c.first;
        manager->timerCallback(GuiManager::kTimer20);
        fakeNow = c.second;
        manager->timerCallback(GuiManager::kTimer20);
        EXPECT_EQ(manager->getTickInterval(), c.interval);
    }
}

TEST_F(GuiManagerTest, ViewSettingsComeFromTheViewSectionWithTheirTwoDefaultSets)
{
    struct Case
    {
        const char* view; // null: no "View" element at all
        int fx, player;
        bool zoom, hints;
        double library, mainList;
    };
    const Case cases[] = {
        { nullptr, 432, 248, true, true, -0.22, -0.78 },
        { "<View/>", 0, 0, false, false, -0.22, -0.78 },
        { "<View FxPaneHeight=\"300\" PlayerZoomEnabled=\"1\" LibraryLayoutRelativeSize_Library=\"-0.05\""
          " LibraryLayoutRelativeSize_MainList=\"0.05\"/>",
          300, 0, true, false, -0.22, -0.78 },
        { "<View LibraryLayoutRelativeSize_Library=\"-0.05\" LibraryLayoutRelativeSize_MainList=\"-0.5\"/>", 0, 0,
          false, false, -0.05, -0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.view != nullptr ? c.view : "no View");
        auto* root = preferences->GetRoot();
        root->deleteAllChildElementsWithTagName("View");
        if (c.view != nullptr)
            root->addChildElement(juce::parseXML(juce::String(c.view)).release());
        manager->LoadViewFromPrefs();
        manager->SaveViewToPrefs();

        const auto* view = root->getChildByName("View");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getIntAttribute("FxPaneHeight"), c.fx);
        EXPECT_EQ(view->getIntAttribute("PlayerPaneHeight"), c.player);
        EXPECT_EQ(view->getStringAttribute("PlayerZoomEnabled"), c.zoom ? "1" : "0");
        EXPECT_EQ(view->getStringAttribute("ShowHints"), c.hints ? "1" : "0");
        EXPECT_EQ(manager->IsTooltipEnabled(), c.hints);
        EXPECT_DOUBLE_EQ(view->getDoubleAttribute("LibraryLayoutRelativeSize_Library"), c.library);
        EXPECT_DOUBLE_EQ(view->getDoubleAttribute("LibraryLayoutRelativeSize_MainList"), c.mainList);
    }
}

TEST_F(GuiManagerTest, ViewIsWrittenInItsOrderKeepingUnknownAttributesAndSavedToTheFile)
{
    auto* root = preferences->GetRoot();
    root->deleteAllChildElementsWithTagName("View");
    root->addChildElement(juce::parseXML(juce::String("<View Extra=\"kept\" ViewedComponentOnSide=\"1\"/>")).release());
    manager->LoadViewFromPrefs();
    manager->SaveViewToPrefs();

    const auto* view = root->getChildByName("View");
    juce::StringArray names;
    for (int i = 0; i < view->getNumAttributes(); ++i)
        names.add(view->getAttributeName(i));
    EXPECT_EQ(names, juce::StringArray({ "Extra", "ViewedComponentOnSide", "FxPaneHeight", "PlayerPaneHeight",
                                         "PlayerZoomEnabled", "PedalSettings_X", "PedalSettings_Y", "ShowHints",
                                         "LibraryLayoutRelativeSize_Library",
                                         "LibraryLayoutRelativeSize_MainList" }));
    EXPECT_EQ(view->getStringAttribute("ViewedComponentOnSide"), "1");
    const auto saved = juce::parseXML(preferences->GetFile());
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved->getChildByName("View"), nullptr);
}

TEST_F(GuiManagerTest, KnobModeIsStoredAndAnsweredAsASliderStyle)
{
    ViewListener listener;
    manager->AddListener(&listener);
    const std::pair<int, int> cases[] = { { 0, juce::Slider::RotaryVerticalDrag }, { 1, juce::Slider::Rotary }, { 2, 2 } };
    for (const auto& [stored, style] : cases)
    {
        manager->setKnobMode(stored);
        EXPECT_EQ(manager->getKnobMode(false), stored);
        EXPECT_EQ(manager->getKnobMode(true), style);
        EXPECT_EQ(preferences->GetIntAttribute("BasicOperation", "Settings", "KnobMode", -1), stored);
    }
    manager->setKnobMode(2); // notified also when unchanged
    EXPECT_EQ(listener.changes.size(), 4);
    EXPECT_EQ(GuiManager::knobSliderStyle(2), juce::Slider::LinearBar);
    EXPECT_EQ(GuiManager::knobSliderStyle(13), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(GuiManager::knobSliderStyle(-1), juce::Slider::RotaryVerticalDrag);
    manager->RemoveListener(&listener);
}

TEST_F(GuiManagerTest, ACatalogIsShownForTheKindsOfItsModule)
{
    // kind -> the catalogs that answer true for it
    const std::pair<int, std::vector<int>> cases[] = {
        { 1, { 0 } }, { 2, { 1 } }, { 3, { 2, 3, 4 } }, { 4, {} }, { 5, {} }, { 6, { 5 } }, { 7, { 6 } }, { 8, { 7 } },
        { 0, {} },
    };
    for (const auto& [kind, catalogs] : cases)
        for (int catalog = -1; catalog <= 8; ++catalog)
        {
            manager->setCatalogShown(catalog, catalog >= 0);
            const bool expected = std::find(catalogs.begin(), catalogs.end(), catalog) != catalogs.end();
            EXPECT_EQ(manager->isCatalogShown(kind), expected) << "kind " << kind << " catalog " << catalog;
        }
    manager->setCatalogShown(3, false);
    EXPECT_FALSE(manager->isCatalogShown());
}

TEST_F(GuiManagerTest, HidingAllTemporaryViewsGoesInItsOrder)
{
    struct ItemInfo : juce::Component, Tumbra::ItemInfoControl
    {
        explicit ItemInfo(juce::StringArray& log)
            : m_log(log)
        {
        }
        void exit() override
        {
            m_log.add("exit itemInfo");
            GuiManager::sm_pInstance->unregisterItemInfo(this);
        }
        juce::StringArray& m_log;
    } info(windows.log);

    manager->setWelcomeToTumbraShown(true, false);
    manager->setPreviewControlView(true, false);
    manager->registerItemInfo(&info);
    manager->setWebBrowserShown(true, false);
    manager->setRecordingInputView(true, false);
    manager->setRippingShown(true, false);
    manager->setSuloSetListShown(true, false);
    manager->setiTunesListShown(true, false);
    manager->setProgramListShown(true, false);
    manager->setAboutShown(true, false);
    windows.log.clear();

    manager->hideAllTemporaryViews(false);
    juce::StringArray order;
    for (const auto& entry : windows.log)
        if (!entry.startsWith("overlay") && !entry.startsWith("hide "))
            order.add(entry);
    EXPECT_EQ(order, juce::StringArray({ "delete about", "delete programList", "delete iTunesList",
                                         "delete suloSetList", "delete ripping", "delete recordingInput",
                                         "exit itemInfo", "delete welcome" }));
    // The browser and the preview bar are hidden, not deleted.
    EXPECT_TRUE(windows.log.contains("hide webBrowser"));
    EXPECT_TRUE(windows.log.contains("hide previewController"));
    EXPECT_LT(windows.log.indexOf("hide webBrowser"), windows.log.indexOf("exit itemInfo"));
    EXPECT_LT(windows.log.indexOf("hide previewController"), windows.log.indexOf("delete welcome"));
    EXPECT_FALSE(manager->isWebBrowserShown());
    EXPECT_FALSE(manager->isItemInfoShown());
}

TEST_F(GuiManagerTest, ThePreviewBarStaysWhileThePlayerIsInPreviewAndGetsTheDispatcher)
{
    FakeSongPlayer player;
    ScopedNeighbour<Tumbra::ShellSongPlayer> slot { Tumbra::ShellNeighbours::songPlayer, &player };
    struct NullDispatcher : Tumbra::TaskDispatcher
    {
        void pushNotifyStateUpdated(const juce::String&) override {}
        void pushNotifyStateUpdated(int) override {}
    } dispatcher;
    manager->setDispatcher(&dispatcher);

    manager->setPreviewControlView(true, false);
    auto* bar = dynamic_cast<TestView*>(manager->getTemporaryView(TemporaryView::previewController));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->dispatcher(), &dispatcher);
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(201, 380, 500, 100));
    player.inPreview = true;
    manager->hideAllTemporaryViews(false);
    EXPECT_TRUE(manager->isPreviewControlViewShown());
    player.inPreview = false;
    manager->hideAllTemporaryViews(false);
    EXPECT_FALSE(manager->isPreviewControlViewShown());
}

TEST_F(GuiManagerTest, ShowingTheAboutViewTwiceMakesOneUnlessOthersAreHiddenFirst)
{
    ViewListener listener;
    manager->AddListener(&listener);
    manager->setAboutShown(true, false);
    manager->setAboutShown(true, false);
    EXPECT_EQ(windows.created[TemporaryView::about], 1);
    EXPECT_EQ(listener.changes, juce::StringArray({ "about" }));
    EXPECT_TRUE(manager->getTemporaryView(TemporaryView::about)->isCurrentlyModal());
    EXPECT_TRUE(windows.log.contains("hide preferences"));

    manager->setAboutShown(true, true);
    EXPECT_EQ(windows.created[TemporaryView::about], 2);
    EXPECT_EQ(listener.changes, juce::StringArray({ "about", "about", "about" }));
    EXPECT_TRUE(manager->isAboutShown());

    manager->setAboutShown(false, false);
    EXPECT_FALSE(manager->isAboutShown());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    manager->RemoveListener(&listener);
}

TEST_F(GuiManagerTest, HidingTheProgramListTurnsTheOverlayOffThoughShowingNeverTurnedItOn)
{
    struct Library : Tumbra::ShellLibrary
    {
        bool SetSelectedLibraryByID(const juce::Uuid& id, bool) override { return selected.add(id.toString()), true; }
        const juce::XmlElement* FindMusicItem(const juce::Uuid&) override { return nullptr; }
        juce::StringArray selected;
    } library;
    ScopedNeighbour<Tumbra::ShellLibrary> slot { Tumbra::ShellNeighbours::library, &library };

    manager->setProgramListShown(true, false);
    EXPECT_EQ(windows.log, juce::StringArray({ "show programList", "refresh" }));
    EXPECT_EQ(manager->getTemporaryView(TemporaryView::programList)->getBounds(), juce::Rectangle<int>(0, 70, 1, 1));
    manager->setMainViewSize(970, 680);
    EXPECT_EQ(manager->getTemporaryView(TemporaryView::programList)->getBounds(), juce::Rectangle<int>(0, 70, 970, 430));
    manager->setProgramListShown(false, false);
    EXPECT_EQ(windows.log.strings.getLast(), "overlay off");

    manager->setEditor(1);
    manager->setProgramListShown(true, false);
    EXPECT_EQ(library.selected, juce::StringArray({ "be83859c0879f25f413476996e41f87a",
                                                    "c17a240d2769d765f8cbcf04f5cfd2e2" }));
}

TEST_F(GuiManagerTest, WithoutAMainPaneTheSettersDoNothing)
{
    windows.withPane = false;
    manager->setAboutShown(true, false);
    manager->setWelcomeToTumbraShown(true, false);
    manager->setRecordingCountView(true);
    EXPECT_FALSE(manager->isAboutShown());
    EXPECT_FALSE(manager->isWelcomeToTumbraShown());
    EXPECT_FALSE(manager->isRecordingCountViewShown());
    EXPECT_TRUE(windows.created.empty());
    EXPECT_DOUBLE_EQ(manager->getThumbnailDisplayedTime(), 100.0);
    EXPECT_DOUBLE_EQ(manager->getThumbnailZoomFactor(), 0.0);
}

TEST_F(GuiManagerTest, ClosingTheWelcomeViewAsksForTheAudioDeviceOnce)
{
    struct Device : Tumbra::ShellDeviceManager
    {
        bool IsTumbraMonitorConnected() override { return false; }
        bool checkAudioDeviceSelected(bool onlyOnce) override { return asked.add(onlyOnce), true; }
        juce::Array<bool> asked;
    } device;
    ScopedNeighbour<Tumbra::ShellDeviceManager> slot { Tumbra::ShellNeighbours::deviceManager, &device };
    ViewListener listener;
    manager->AddListener(&listener);

    windows.sizes[TemporaryView::welcome] = { 500, 400 };
    manager->setWelcomeToTumbraShown(true, false);
    EXPECT_EQ(manager->getTemporaryView(TemporaryView::welcome)->getBounds(), juce::Rectangle<int>(235, 140, 500, 400));
    manager->setWelcomeToTumbraShown(false, false);
    manager->setWelcomeToTumbraShown(false, false);
    EXPECT_EQ(device.asked, juce::Array<bool>({ true }));
    EXPECT_EQ(listener.changes, juce::StringArray({ "welcome", "welcome" }));
    manager->RemoveListener(&listener);
}

TEST_F(GuiManagerTest, SharedViewStateNotifiesOnChangeAndForwardsToRegisteredComponents)
{
    struct Thumbnail : juce::Component, Tumbra::WaveformThumbnail
    {
        void setZoomFactor(double f) override { zoom = f; }
        double getZoomFactor() override { return zoom; }
        void setStartTime(double s) override { start = s; }
        double getStartTime() override { return start; }
        void setStartEndTime(double s, double e) override { start = s, end = e; }
        double getEndTime() override { return end; }
        double getDisplayedTime() override { return end - start; }
        double zoom = 1.0, start = 0.0, end = 0.0;
    } thumbnail;
    struct Timeline : juce::Component, Tumbra::MouseDownTraveler
    {
        void mouseDownByOthers(const juce::MouseEvent&) override { ++downs; }
        int downs = 0;
    } timeline;
    struct Listener : GuiManagerListener
    {
        void tooltipOnOffChanged() override { log.add("tooltip"); }
        void viewSizeChanged() override { log.add("size"); }
        void thumbnailZoomChanged() override { log.add("zoom"); }
        void thumbnailStartTimeChanged() override { log.add("start"); }
        juce::StringArray log;
    } listener;
    manager->AddListener(&listener);

    manager->setThumbnailZoomFactor(2.0); // no thumbnail yet: nothing
    manager->SetTooltipEnabled(true);     // unchanged: no notice
    manager->SetTooltipEnabled(false);
    manager->SetTitleBarHeight(22);
    manager->SetTitleBarHeight(22);
    manager->setThumbnail(&thumbnail);
    manager->setThumbnailZoomFactor(2.0);
    manager->setThumbnailStartEndTime(10.0, 40.0);
    EXPECT_EQ(listener.log, juce::StringArray({ "tooltip", "size", "zoom", "start" }));
    EXPECT_DOUBLE_EQ(manager->getThumbnailZoomFactor(), 2.0);
    EXPECT_DOUBLE_EQ(manager->getThumbnailDisplayedTime(), 30.0);
    EXPECT_FALSE(manager->isSongPositionSliderDragging());

    juce::Component plain;
    manager->registerEventTraveler(&plain);
    manager->registerEventTraveler(&timeline);
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &plain, &plain, juce::Time(), {}, juce::Time(), 1, false);
    manager->mouseEventTraveler(event);
    EXPECT_EQ(timeline.downs, 1);
    manager->RemoveListener(&listener);
}

TEST_F(GuiManagerTest, ReleasingTheManagerSavesTheViewSettingsToTheFile)
{
    manager->LoadViewFromPrefs();
    manager->SetPedalPanePosition(12, 34);
    GuiManager::DestroyInstance();
    const auto saved = juce::parseXML(preferences->GetFile());
    ASSERT_NE(saved, nullptr);
    const auto* view = saved->getChildByName("View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getIntAttribute("PedalSettings_X"), 12);
    EXPECT_EQ(view->getIntAttribute("PedalSettings_Y"), 34);
}
