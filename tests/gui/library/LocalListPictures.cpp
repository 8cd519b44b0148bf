// The pictures of the local list that scripts/screenshots takes: a filled
// list ("list-local"), an empty one ("list-local-empty") and a row drag with
// its drop line ("list-local-drop"). Not a test.
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "gui/library/ListLocal.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// An existing file would be appended to, so it is deleted first. False covers both a file that
// can't be opened and a failed encoding.
bool write(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

void fill(CTULibraryManager& library, CTUListData* list)
{
    // An empty artist, or 0 for seconds or bpm, leaves that attribute out of the item.
    struct Row
    {
        const char* type;
        const char* name;
        const char* artist;
        int seconds;
        int bpm;
    };
    const Row rows[] = {
        { "Music", "Midnight Drive", "The Lanterns", 245, 118 },
        { "Effect", "Crunch Rhythm", "", 0, 0 },
        { "Music", "Blue Hour", "Mara Quinn", 312, 84 },
        { "QXR", "Lead Only", "", 0, 0 },
        { "Music", "Steel Horizon", "North Road", 198, 140 },
        { "Effect", "Clean Chorus", "", 0, 0 },
        { "Music", "Paper Boats", "The Lanterns", 227, 96 },
        { "Music", "Long Way Home", "Ada Voss", 402, 72 },
    };
    for (const auto& row : rows)
    {
        juce::XmlElement element("Item");
        element.setAttribute("Type", row.type);
        element.setAttribute("Name", row.name);
        if (*row.artist != '\0')
            element.setAttribute("Artist", row.artist);
        if (row.seconds > 0)
            element.setAttribute("Time", row.seconds);
        if (row.bpm > 0)
            element.setAttribute("BPM", row.bpm);
        element.setAttribute("Genre", row.seconds > 0 ? "Rock" : "");
        // The row first enters the library without a list, and the entry returned is then filed in
        // the list; a null return skips the row.
        if (auto* item = library.AddItem(element, nullptr, false, false))
            library.AddItem(item, list, false, false);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: local_list_pictures <view> <folder>\n";
        return 2;
    }
    const juce::String view(argv[1]);
    // An absolute path is taken as it is, a relative one from the working directory.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    folder.createDirectory();
    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    GuiManager::CreateInstance();
    auto* library = CTULibraryManager::CreateInstance();
    CTUSearchManager::CreateInstance();
    library->Load();
    bool ok = true;
    {
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);

        const auto id = library->AddNewSourceList("Practice", "Local", CTULibraryManager::kMyLibraryFolderID, {});
        auto* list = library->GetSourceListByID(id);
        // The empty picture differs only in this step: its list exists and is selected, but holds
        // nothing.
        if (view != "list-local-empty")
            fill(*library, list);
        library->SetSelectedLibraryByID(id, true);
        {
            // The table has a block of its own, so it is destroyed before the look and feel, the
            // managers and the list it shows.
            ListLocal table(list, {}, juce::Uuid::null());
            table.setSize(820, 300);
            if (view == "list-local")
            {
                table.GetTable()->selectRow(2);
                // The last argument keeps row 2 selected, so the picture has two selected rows
                // with an unselected one between them.
                table.GetTable()->selectRow(4, false, false);
            }
            if (view == "list-local-drop")
            {
                // A row dragged onto the line between the fourth and fifth rows.
                table.GetTable()->selectRow(1);
                // The drag is acted out without a mouse: the description is built from the
                // selected row, and a single move is reported to the table. Four rows and 3 pixels
                // below the header is just inside the fifth row, past its upper edge. No drop
                // follows, so the line stays for the picture and the list keeps its order.
                const auto dragged = table.getDragSourceDescription(table.GetTable()->getSelectedRows());
                table.OnTUTableListBoxItemDragMove(table.GetTable(), dragged.toString(), table.GetTable(), 200,
                                                   ListLocal::kHeaderHeight + 4 * ListLocal::kRowHeight + 3);
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
            // The empty-table picture shows in full from its second paint.
            table.createComponentSnapshot(table.getLocalBounds());
            juce::MessageManager::getInstance()->runDispatchLoopUntil(150);
            ok = write(table.createComponentSnapshot(table.getLocalBounds()), folder.getChildFile(view + ".png"));
        }
        // Cleared while look still exists; the end of the block destroys it.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    // The managers go in the reverse of the order they were created in, and the resources go last.
    CTUSearchManager::DestroyInstance();
    CTULibraryManager::DestroyInstance();
    GuiManager::DestroyInstance();
    StoredSettings::deleteInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
