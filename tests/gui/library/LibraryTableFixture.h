#pragma once

#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "gui/library/ListSongTransport.h"
#include "gui/toolkit/FontManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"
#include "platform/Bundle.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace dialogtest
{
// Makes the window manager's atoms on a connection that stays open.
void makeWindowManagerAtoms();
} // namespace dialogtest

namespace librarytabletest
{
// A player whose position, length and state the test sets.
class FakeTransport : public ListSongTransport
{
public:
    double position = 0.0;
    double length = 0.0;
    int status = 0;

    double GetCurPositionAsSecond() override { return position; }
    double GetTotalTimeAsSecond() override { return length; }
    int GetPlayingStatus() override { return status; }
    juce::Uuid GetSongOriginalID() override { return song; }
    void SetSourceList(CTUListData* list, bool onlyIfSameList) override
    {
        if (!onlyIfSameList || (playing != nullptr && list != nullptr && playing->GetOriginalID() == list->GetOriginalID()))
            playing = list;
    }
    void AddListener(ListSongTransportListener* listener) override { listeners.addIfNotAlreadyThere(listener); }
    void RemoveListener(ListSongTransportListener* listener) override { listeners.removeFirstMatchingValue(listener); }

    juce::Uuid song = juce::Uuid::null();
    CTUListData* playing = nullptr; // not retained: tests keep it alive
    juce::Array<ListSongTransportListener*> listeners;
};

// A main pane over which the list views open as plain components, so that
// the GUI manager can show the iTunes list view.
class FakeWindows : public toolkittest::PaneWindows
{
public:
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView) override
    {
        return std::make_unique<juce::Component>();
    }
};

// The built bundle's resources, the GUI manager and a real library loaded
// from its template into the display's fresh home.
class LibraryTableTest : public testing::Test
{
    // The toolkit initialised as the application's is: without it drops
    // from other programs never reach a window.
    juce::ScopedJuceInitialiser_GUI m_toolkit;

protected:
    LibraryTableTest()
    {
        // Windows open even while the window manager is still starting.
        dialogtest::makeWindowManagerAtoms();
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        GuiManager::CreateInstance();
        library = CTULibraryManager::CreateInstance();
        search = CTUSearchManager::CreateInstance();
        library->Load();
        ListSongTransport::Install(&transport);
        Tumbra::ShellNeighbours::windows = &windows;
    }

    ~LibraryTableTest() override
    {
        if (GuiManager::sm_pInstance->isiTunesListShown())
            GuiManager::sm_pInstance->setiTunesListShown(false, false);
        pump(400); // a closed view fades out
        Tumbra::ShellNeighbours::windows = nullptr;
        ListSongTransport::Install(nullptr);
        CTUSearchManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
        GuiManager::DestroyInstance();
        StoredSettings::deleteInstance();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    // A new song or program in the library's master list of its type.
    CTUItemData* addItem(const juce::String& type, const juce::String& attributes)
    {
        auto element = juce::parseXML("<Item Type=\"" + type + "\" " + attributes + "/>");
        auto* node = library->AddItem(*element, nullptr, false, false);
        return dynamic_cast<CTUItemData*>(node);
    }

    CTUListData* list(const juce::Uuid& id) { return library->GetSourceListByID(id); }

    FakeTransport transport;
    FakeWindows windows;
    CTULibraryManager* library = nullptr;
    CTUSearchManager* search = nullptr;
};
} // namespace librarytabletest
