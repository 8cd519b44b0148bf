/*
 * Builds the start screen from pictures, sets its buttons at fixed pixel positions and turns each
 * click into an import, the recent-file menu, an emptied player or the demo song. A click enters
 * buttonClicked, which finds the button's index in m_apButtons and branches on it; the branches
 * that finish the screen's work end in close, which asks GuiManager to take the view down. The
 * application's singletons are looked up at the moment of use and tested for null. The constructor
 * turns the menu bar off and registers with GuiManager, and the destructor undoes both.
 */
#include "app/shell/WelcomeView.h"

#include "app/shell/actions/Actions.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

namespace Tumbra
{
namespace
{
// Paired with ButtonIndex by position, so index 3, kITunes, takes the fourth name. Swapping two
// names gives a button the other's picture and component ID, while its click still does what its
// index says.
const char* const kButtonImages[WelcomeView::kNumButtons]
    = { "WelcomeButtonDragAndDrop", "WelcomeButtonFolder", "WelcomeButtonOpenRecent", "WelcomeButtoniTunes",
        "WelcomeButtonAudioCD",     "WelcomeButtonBlank",  "WelcomeButtonDemoSong" };

// Without resources the image is null and has no width or height, which is why the constructor
// sets a floor under the view's size.
juce::Image loadImage(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}

std::unique_ptr<CTUTextButton> makeButton(const char* image)
{
    auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    button->SetImage(loadImage(image), 1);
    button->setWantsKeyboardFocus(false);
    // Named by its picture: the test hook finds the button to click by it.
    button->setComponentID(image);
    return button;
}

// An absent player counts as no song: the blank button is then disabled, and the drag-and-drop
// button closes the view without a question.
bool noSong()
{
    auto* player = ShellNeighbours::songPlayer;
    return player == nullptr || player->isSongEmpty(false);
}

void stopAndClearSong()
{
    if (auto* player = ShellNeighbours::songPlayer)
    {
        player->Stop();
        player->ClearSong();
    }
}
} // namespace

WelcomeView::WelcomeView()
{
    setName("WelcomeView");
    // The view owns the parsed entry. It stays null without resources, and demoSongEntry then
    // gives null as well.
    if (auto* resources = CGRVResource::sm_pInstance)
        m_pDemoSong.reset(resources->LoadXml("DemoSong", "xml"));
    for (int i = 0; i < kNumButtons; ++i)
    {
        auto& button = m_apButtons[static_cast<std::size_t>(i)];
        button = makeButton(kButtonImages[i]);
        addAndMakeVisible(*button);
        button->addListener(this);
    }
    m_pCloseButton = makeButton("CommonButtonClose");
    addAndMakeVisible(*m_pCloseButton);
    m_pCloseButton->addListener(this);

    m_backgroundImage = loadImage("BackgroundWelcome");
    // A change of size calls resized at once, and that dereferences every button, so all of them
    // must exist before this line. The floor of 1 serves a picture that did not load.
    setSize(juce::jmax(1, m_backgroundImage.getWidth()), juce::jmax(1, m_backgroundImage.getHeight()));

    auto* settings = StoredSettings::getInstance();
    // Both states are read once, while the view is built. The count takes in recent files that
    // have since gone from the disk; those are left out later, in showRecentMenu.
    getButton(kOpenRecent).setEnabled(settings != nullptr && settings->recentFiles.getNumFiles() > 0);
    getButton(kBlank).setEnabled(!noSong());

    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(false);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
}

WelcomeView::~WelcomeView()
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->RemoveListener(this);
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(true);
}

void WelcomeView::aboutViewChanged()
{
    if (auto* gui = GuiManager::sm_pInstance)
        setVisible(!gui->isAboutShown());
}

void WelcomeView::paint(juce::Graphics& g)
{
    g.drawImageAt(m_backgroundImage, 0, 0);
}

void WelcomeView::resized()
{
    // Two rows of three with 29 px between them, the demo song below.
    constexpr int kLeft = 97;
    constexpr int kGap = 29;
    constexpr int kRowY[2] = { 172, 281 };
    for (int row = 0; row < 2; ++row)
    {
        int x = kLeft;
        for (int column = 0; column < 3; ++column)
        {
            // Row 1, column 2 is index 5, kBlank; kDemoSong, index 6, falls outside the grid and
            // is placed by itself. Each step adds the button's own width, so with pictures 100 px
            // wide a row starts its buttons at 97, 226 and 355.
            auto& button = getButton(row * 3 + column);
            button.setTopLeftPosition(x, kRowY[row]);
            x += button.getWidth() + kGap;
        }
    }
    getButton(kDemoSong).setTopLeftPosition(315, 395);
    m_pCloseButton->setTopLeftPosition(13, 4);
}

juce::String WelcomeView::getDemoSongPath()
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetFullPath("Tumbra Blues", "mp3") : juce::String();
}

// The callers do this as their last step and touch no member of the view afterwards; keep that
// order when adding a branch.
void WelcomeView::close()
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setWelcomeToTumbraShown(false, true);
}

void WelcomeView::buttonClicked(juce::Button* button)
{
    if (button == m_pCloseButton.get())
    {
        close();
        return;
    }
    int index = 0;
    // A button that is not in the array leaves the index at kNumButtons, which ends in the default
    // branch.
    while (index < kNumButtons && button != m_apButtons[static_cast<std::size_t>(index)].get())
        ++index;
    switch (index)
    {
        case kDragAndDrop:
            // With a song loaded the user is asked first; a refusal leaves both the song and the
            // view as they are.
            if (noSong())
                close();
            else if (DialogManager::alertClearSong())
            {
                stopAndClearSong();
                close();
            }
            break;
        case kFolder: ActionFile().importAudioFile(); break;
        case kOpenRecent: showRecentMenu(); break;
        case kITunes: ActionFile().importiTunes(); break;
        case kAudioCD: ActionFile().importAudioCD(); break;
        // No question is asked here, unlike for kDragAndDrop: the song is cleared at once.
        case kBlank:
            stopAndClearSong();
            close();
            break;
        case kDemoSong: loadDemoSong(); break;
        default: break;
    }
}

void WelcomeView::showRecentMenu()
{
    auto* settings = StoredSettings::getInstance();
    if (settings == nullptr)
        return;
    juce::PopupMenu menu;
    const auto& files = settings->recentFiles;
    // The item id keeps the file's place in the whole list, even when files before it are skipped.
    // Of three files with the second gone, the ids are 50000 and 50002, and openRecentChoice gets
    // back to the right file by subtracting the base.
    for (int n = 0; n < files.getNumFiles(); ++n)
        if (files.getFile(n).exists())
            menu.addItem(kRecentMenuBase + n, files.getFile(n).getFileName());
    openRecentChoice(menu.showAt(&getButton(kOpenRecent)));
}

void WelcomeView::openRecentChoice(int menuItemId)
{
    auto* settings = StoredSettings::getInstance();
    if (menuItemId < kRecentMenuBase || settings == nullptr)
        return;
    const auto file = settings->recentFiles.getFile(menuItemId - kRecentMenuBase);
    // An index past the end of the list gives an empty file, so an id that matches no entry opens
    // nothing.
    if (file == juce::File())
        return;
    if (file.hasFileExtension(".suloset"))
        ActionFile().openRecentSulo(file);
    else
        ActionFile().openRecentAudioFile(file);
}

CTUItemData* WelcomeView::demoSongEntry()
{
    auto* library = CTULibraryManager::sm_pInstance;
    const auto path = getDemoSongPath();
    if (m_pDemoSong == nullptr || library == nullptr || path.isEmpty())
        return nullptr;
    auto* music = library->GetMasterSourceList("Music");
    // This ID ties later clicks to the entry made by the first one. If it is null the lookup is
    // skipped and a new entry is made.
    const auto id = IdentifierFromText(m_pDemoSong->getStringAttribute("ID"));
    // The entry made by an earlier click is the user's now, with whatever
    // they changed of it: it is played again rather than copied, and only
    // the file it points to is put back when that has gone (the
    // application moved since, say).
    if (auto* entry = id.isNull() ? nullptr : library->GetItem(id, "Music", music, false))
    {
        auto* element = entry->GetXml();
        if (element != nullptr && !juce::File(element->getStringAttribute("Path")).existsAsFile())
        {
            element->setAttribute("Path", path);
            library->UpdateItem(entry, true);
        }
        return entry;
    }
    // The path goes into a copy, so the template stays as it was loaded and can make the entry
    // again after the user removes it.
    juce::XmlElement element(*m_pDemoSong);
    element.setAttribute("Path", path);
    auto* node = CTULibData::CreateDataWithXml(element);
    if (node == nullptr)
        return nullptr;
    auto* added = library->AddItem(node, music, true, true);
    if (added == nullptr)
    {
        // A node the library did not take is still ours to release; once it has been added it is
        // not released here.
        node->Release();
        return nullptr;
    }
    library->UpdateLibrary(music);
    return dynamic_cast<CTUItemData*>(added);
}

void WelcomeView::loadDemoSong()
{
    auto* player = ShellNeighbours::songPlayer;
    if (player == nullptr || CTULibraryManager::sm_pInstance == nullptr)
        return;
    // A demo song that does not open is told like any song file that cannot
    // be read; the view stays, so that nothing suggests it plays, and the
    // song before it is stopped rather than heard in its place.
    auto* entry = demoSongEntry();
    // A missing entry and a song the player refuses end the same way. The entry is tested first,
    // so SetSong is not called with null.
    if (entry == nullptr || !player->SetSong(entry, false))
    {
        player->Stop();
        DialogManager::alertSongFileUnreadable();
        return;
    }
    player->SetRepeatMode(2);
    close();
}
} // namespace Tumbra
