// The pictures of the library panel that scripts/screenshots takes: the
// program list on its local tab ("listview-program-local") and on its online
// tab with the stand-in exchange service's answer ("listview-program-online"),
// the set list ("listview-setlist") and the iTunes list ("listview-itunes").
// Not a test.
#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "gui/library/ListOnline.h"
#include "gui/library/ListView.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TUOnLineSearchClient.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "tests/gui/library/PanelDoors.h"
#include "tests/support/ExchangeService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace
{
constexpr int kWidth = 1100;
constexpr int kHeight = 520;

// FileOutputStream appends to a file that already exists, so the old picture is deleted first;
// otherwise the new PNG would land behind the old bytes. False means that the file did not open,
// in which case nothing is encoded, or that the encoding failed.
bool write(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// An empty author or artist and a time of 0 make item() leave the attribute out.
struct Row
{
    const char* type;
    const char* name;
    const char* author;
    const char* artist;
    int seconds;
};

juce::XmlElement item(const Row& row, int index)
{
    juce::XmlElement element("Item");
    element.setAttribute("Type", row.type);
    element.setAttribute("Name", row.name);
    // Index 100 is 0x64, so the ID is 24 zeros followed by 5a000064, 32 digits in all.
    const auto id = juce::String::toHexString(0x5a000000 + index).paddedLeft('0', 32);
    element.setAttribute("ID", id);
    element.setAttribute("OriginalID", id);
    if (*row.author != '\0')
        element.setAttribute("Author", row.author);
    if (*row.artist != '\0')
        element.setAttribute("Artist", row.artist);
    if (row.seconds > 0)
        element.setAttribute("Time", row.seconds);
    element.setAttribute("Genre", row.seconds > 0 ? "Rock" : "");
    return element;
}

// The local library takes the first four of these and the exchange service all six. The calls pass
// those counts by hand, so a count must not exceed its array, and a new row shows only once the
// count is raised.
const Row kPrograms[] = {
    { "Effect", "Crunch Rhythm", "carol", "", 0 },  { "Effect", "Clean Chorus", "dave", "", 0 },
    { "Effect", "Lead Boost", "erin", "", 0 },      { "Effect", "Ambient Swell", "frank", "", 0 },
    { "Effect", "Blues Breaker", "gina", "", 0 },   { "Effect", "Metal Gate", "hank", "", 0 },
};
const Row kSets[] = {
    { "Music", "Midnight Drive", "carol", "The Lanterns", 245 },
    { "Music", "Blue Hour", "dave", "Mara Quinn", 312 },
    { "Music", "Steel Horizon", "erin", "North Road", 198 },
    { "Music", "Paper Boats", "gina", "The Lanterns", 227 },
};
const Row kSongs[] = {
    { "Music", "Long Way Home", "", "Ada Voss", 402 },
    { "Music", "Harbour Lights", "", "North Road", 233 },
    { "Music", "Glass Garden", "", "Mara Quinn", 276 },
};

void seed(tumbra::test::ExchangeService& service, const Row* rows, int count)
{
    juce::XmlElement items("items");
    // Numbering from 100 keeps these IDs apart from the local rows, which addTo() numbers from 0.
    // Each new element belongs to items once it is added.
    for (int i = 0; i < count; ++i)
        items.addChildElement(new juce::XmlElement(item(rows[i], 100 + i)));
    service.setSearchItems(items);
}

// Each row goes in twice: first with no list, which yields the library's entry, then that entry
// into the list. A null list stops after the first step, and a row for which AddItem returns null
// is skipped.
void addTo(CTULibraryManager& library, CTUListData* list, const Row* rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto element = item(rows[i], i);
        element.removeAttribute("Author");
        if (auto* added = library.AddItem(element, nullptr, false, false))
            if (list != nullptr)
                library.AddItem(added, list, false, false);
    }
}

// Pumps until the panel's online table has its rows (bounded).
void waitForRows(ListView& panel)
{
    for (int i = 0; i < 250; ++i)
    {
        // The table is looked up again in each round because a tab change replaces it. After 250
        // rounds of 20 ms, about five seconds, the wait ends without an error and the picture
        // shows whatever is there.
        auto* online = dynamic_cast<ListOnline*>(panel.GetList());
        if (online != nullptr && !online->isSearching() && online->getNumRows() > 0)
            break;
        pump(20);
    }
    pump(200);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: list_view_pictures <view> <folder>\n";
        return 2;
    }
    const juce::String view(argv[1]);
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    folder.createDirectory();
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File home(juce::SystemStats::getEnvironmentVariable("HOME", {}));
    tumbra::test::ExchangeService service(home.getChildFile("tls"));
    // The address has to be in the environment before the online client sends anything, and
    // no_proxy keeps a configured proxy from taking the loopback requests.
    setenv(TUOnLineRequest::kAddressVariable, service.address().c_str(), 1);
    setenv("no_proxy", "127.0.0.1", 1);

    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();
    auto* manager = GuiManager::CreateInstance();
    auto* library = CTULibraryManager::CreateInstance();
    auto* search = CTUSearchManager::CreateInstance();
    search->SetOnLineClient(std::make_unique<CTUOnLineSearchClient>());
    library->Load();
    onlinelisttest::PanelWindows windows;
    onlinelisttest::ShellLibraryDoor door;
    // Both point at locals of main, so they are set back to null before main returns.
    Tumbra::ShellNeighbours::windows = &windows;
    Tumbra::ShellNeighbours::library = &door;
    bool ok = true;
    {
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        windows.pane.setSize(kWidth, kHeight);
        windows.pane.addToDesktop(0);
        windows.pane.setVisible(true);
        pump(200);

        addTo(*library, nullptr, kPrograms, 4);
        auto* iTunes = library->GetSpecialSourceListByID(CTULibraryManager::kITunesLibraryID, true);
        addTo(*library, iTunes, kSongs, 3);

        Tumbra::TemporaryView kind = Tumbra::TemporaryView::programList;
        if (view == "listview-setlist")
        {
            kind = Tumbra::TemporaryView::suloSetList;
            seed(service, kSets, 4);
            manager->setSuloSetListShown(true, true);
        }
        else if (view == "listview-itunes")
        {
            kind = Tumbra::TemporaryView::iTunesList;
            manager->setiTunesListShown(true, true);
        }
        else
        {
            // Any other view name ends up here, listview-program-local among them, and the picture
            // still takes its file name from the argument.
            seed(service, kPrograms, 6);
            manager->setProgramListShown(true, true);
        }
        auto* panel = dynamic_cast<ListView*>(manager->getTemporaryView(kind));
        if (panel == nullptr)
            ok = false;
        else
        {
            panel->setBounds(0, 0, kWidth, kHeight);
            // Called directly, so the click has been handled by the next line; triggerClick would
            // only post it.
            if (view == "listview-program-online")
                panel->buttonClicked(panel->GetTab(ListView::kTabOnline));
            if (view == "listview-program-online" || view == "listview-setlist")
                waitForRows(*panel);
            pump(300);
            // This snapshot is dropped. It makes the panel paint once, and the pump after it
            // delivers what that paint set off, before the picture that is kept.
            panel->createComponentSnapshot(panel->getLocalBounds());
            pump(150);
            ok = write(panel->createComponentSnapshot(panel->getLocalBounds()), folder.getChildFile(view + ".png"));
        }
        // The view is closed while the pane and the look and feel still exist; the pump lets what
        // it posted finish.
        manager->hideAllTemporaryViews(false);
        pump(100);
        windows.pane.removeFromDesktop();
        // The default has to let go of look before the block ends and destroys it.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    // Tear-down reverses the order of creation: search manager, library, GUI manager, preferences
    // and, last, the resources.
    Tumbra::ShellNeighbours::windows = nullptr;
    Tumbra::ShellNeighbours::library = nullptr;
    search->SetOnLineClient(nullptr);
    CTUSearchManager::DestroyInstance();
    CTULibraryManager::DestroyInstance();
    GuiManager::DestroyInstance();
    StoredSettings::deleteInstance();
    Preferences::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
