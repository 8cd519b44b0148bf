/*
 * Shows the working program's name in a small bar, steps through programs, opens the program list
 * or a search, and offers a pop-up menu to pick one. The base class does the layout, messages and
 * menu, while the two derived selectors supply the data, name colour, item filter and manager
 * calls for effect programs or QXR programs. Nothing is built until initialize() has run; before
 * that, refresh() and resized() return at once. A menu click runs from mouseDown() through
 * showMenu() and chooseItem() to setProgram(). The working program stays in the effect manager,
 * and refresh() reads it anew instead of keeping a copy.
 */
#include "gui/effects/ProgramSelector.h"

#include "app/core/GRVMessage.h"
#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"

namespace Tumbra
{
namespace
{
// In ARGB order the alpha is 0x97, or 151 of 255, so the flash starts at about 59 percent opacity
// and the name shows through it.
constexpr juce::uint32 kFlashColour = 0x97C59B0A;
// Edges marked as connected are drawn straight, not rounded, so the flash fills the bar right into
// its corners.
constexpr int kAllEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                          | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

// No size is set here or in initialize(); resized() places these buttons by the width and height
// they already have.
std::unique_ptr<CTUTextButton> imageButton(const char* image, int frames)
{
    auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    button->SetImage(loadBundleImage(image), frames);
    button->setWantsKeyboardFocus(false);
    return button;
}
} // namespace

// Only looks up the managers, each of which may be null and is tested before use. Building the
// children has to wait for initialize(), because sizing leads to refresh(), which calls getData()
// and getNameColour() of the derived class, and those cannot be reached from a base constructor.
ProgramSelector::ProgramSelector()
    : m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pGuiManager(GuiManager::sm_pInstance),
      m_pLibraryManager(CTULibraryManager::sm_pInstance)
{
}

// Unregisters before the members go, so no callback reaches a half-destroyed selector. The song
// player is looked up again because it may be gone by now. The fade is cancelled while m_pFlash
// still exists, and false leaves the overlay as it is instead of jumping to the end of the fade.
ProgramSelector::~ProgramSelector()
{
    removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    if (m_bListeningToSong && ShellNeighbours::songPlayer != nullptr)
        ShellNeighbours::songPlayer->RemoveEventsListener(this);
    if (m_pFlash != nullptr)
        juce::Desktop::getInstance().getAnimator().cancelAnimation(m_pFlash.get(), false);
}

void ProgramSelector::initialize()
{
    if (m_bInitialized)
        return;
    // Set before the work below, because setSize() calls resized(), which would otherwise return
    // without placing anything.
    m_bInitialized = true;
    m_background = loadBundleImage("BackgroundProgram");
    m_pPlainLook = std::make_unique<juce::LookAndFeel_V2>();
    m_pList = imageButton("ToolbarButtonList", 2);
    m_pList->setComponentID("ProgramSelectorList");
    m_pSearch = imageButton("SearchIcon", 1);
    m_pFlash = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pFlash->setConnectedEdges(kAllEdges);
    m_pFlash->setColour(juce::TextButton::buttonColourId, juce::Colour(kFlashColour));
    m_pFlash->setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    m_pFlash->setColour(juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    // The button does not own its look, so m_pPlainLook has to outlive this use of it.
    m_pFlash->setLookAndFeel(m_pPlainLook.get());
    m_pFlash->setWantsKeyboardFocus(false);
    // The overlay covers the whole bar and lies on top, so without this it would swallow clicks
    // meant for the name and the buttons while it fades.
    m_pFlash->setInterceptsMouseClicks(false, false);
    m_pPrev = imageButton("CommonButtonUp", 1);
    m_pNext = imageButton("CommonButtonDown", 1);
    // A held step button waits 500 ms and then repeats about every 150 ms: held for a second, it
    // repeats near 500, 650, 800 and 950 ms.
    for (auto* button : { m_pPrev.get(), m_pNext.get() })
        button->setRepeatSpeed(500, 150);
    m_pName = std::make_unique<CTULabel>("ProgramName", juce::String());
    m_pName->setFont(FontManager::programNameLabel().withHorizontalScale(0.9f));
    m_pName->setJustificationType(juce::Justification::centredLeft);
    m_pName->setEditable(false);
    m_pName->setWantsKeyboardFocus(false);
    // The label receives the clicks on the name itself; listening to it is what brings them to
    // mouseDown() here.
    m_pName->addMouseListener(this, false);
    addAndMakeVisible(*m_pName);
    for (auto* button : { m_pList.get(), m_pSearch.get(), m_pPrev.get(), m_pNext.get() })
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // Added last so that it lies above the other children, and hidden until the first program
    // change.
    addChildComponent(*m_pFlash);
    setWantsKeyboardFocus(false);
    // A change of size runs resized() and refresh() straight away, so every child must exist by
    // this point.
    if (m_background.isValid())
        setSize(m_background.getWidth(), m_background.getHeight());
    else
        setSize(300, 21);
    // Listeners are added last, so a notification finds the children built.
    addListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    if (ShellNeighbours::songPlayer != nullptr)
    {
        ShellNeighbours::songPlayer->AddEventsListener(this);
        // Remembered so that the destructor removes only a registration that was really made.
        m_bListeningToSong = true;
    }
}

bool ProgramSelector::isSongLoaded() const
{
    return ShellNeighbours::songPlayer != nullptr && !ShellNeighbours::songPlayer->isSongEmpty(false);
}

juce::String ProgramSelector::getProgramName() const
{
    const auto* item = getData();
    return item != nullptr ? item->GetName(true) : juce::String();
}

// Can be called at any time and as often as needed: it does nothing before initialize() and
// otherwise overwrites the display with the current state. The list button's state 1 means that
// the program list is shown.
void ProgramSelector::refresh()
{
    if (!m_bInitialized)
        return;
    m_pName->setColour(juce::Label::textColourId, getNameColour());
    m_pName->setText(getProgramName(), juce::dontSendNotification);
    m_pList->SetState(m_pGuiManager != nullptr && m_pGuiManager->isProgramListShown() ? 1 : 0);
    m_pSearch->setEnabled(true);
}

// Queues the work for the message thread, where touching components is allowed. The queue takes
// ownership of the message, and JUCE drops it if this selector is deleted before delivery.
void ProgramSelector::post(int code)
{
    postMessage(new CGRVMessage(code, 0, 0, this));
}

void ProgramSelector::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    // Messages of another type or stamped with another owner are ignored.
    if (posted == nullptr || posted->m_pOwner != this)
        return;
    if (posted->m_iCode == kMessageRefresh)
    {
        refresh();
    }
    else if (posted->m_iCode == kMessageProgramChanged)
    {
        refresh();
        // The overlay itself fades (not a proxy of it), so a flash still
        // running is seen and not restarted.
        auto& animator = juce::Desktop::getInstance().getAnimator();
        if (!animator.isAnimating(m_pFlash.get()))
        {
            // A finished fade leaves the overlay at alpha 0, so it must be made opaque again
            // before the next one.
            m_pFlash->setAlpha(1.0f);
            m_pFlash->setVisible(true);
            // The target bounds equal the present ones, so only the alpha changes, and equal start
            // and end speeds keep the fade even.
            animator.animateComponent(m_pFlash.get(), m_pFlash->getBounds(), 0.0f, kFlashMs, false, 1.0, 1.0);
        }
    }
}

// Places the buttons from the right edge inwards. In a 300 by 21 bar with a Prev button of 15 by
// 9, a is 285 and c is 6: Prev goes to x 280, y 2, Next to x 280, y 10, search to x 262 and the
// list button to x 243. The name is 242 wide and starts at x 2.
void ProgramSelector::resized()
{
    if (!m_bInitialized)
        return;
    const int w = getWidth();
    const int h = getHeight();
    m_pFlash->setBounds(0, 0, w, h);
    m_pName->setBounds(2, 2 + (m_pGuiManager != nullptr ? m_pGuiManager->PlatformAdjustPosY(-2) : 0), w - 58, h - 1);
    const int a = w - m_pPrev->getWidth();
    const int c = (h - m_pPrev->getHeight()) / 2;
    m_pPrev->setTopLeftPosition(a - 5, c - 4);
    m_pNext->setBounds(a - 5, c + 4, m_pPrev->getWidth(), m_pNext->getHeight());
    m_pSearch->setTopLeftPosition(a - 23, (h - m_pSearch->getHeight()) / 2);
    m_pList->setTopLeftPosition(a - 42, (h - m_pList->getHeight()) / 2 + 1);
    refresh();
}

void ProgramSelector::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt(m_background, 0, 0);
}

void ProgramSelector::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (event.eventComponent != this && event.eventComponent != m_pName.get())
        return;
    // Events from the label carry label coordinates, so they are converted first: x 10 in the
    // label, which starts at 2, is x 12 here. Only clicks left of the list button open the menu.
    const auto at = event.getEventRelativeTo(this).getPosition();
    if (at.x < m_pList->getX())
        showMenu();
}

void ProgramSelector::buttonClicked(juce::Button* button)
{
    if (button == m_pPrev.get())
        prevProgram();
    else if (button == m_pNext.get())
        nextProgram();
    else if (button == m_pList.get())
    {
        if (m_pGuiManager != nullptr)
            m_pGuiManager->setProgramListShown(!m_pGuiManager->isProgramListShown(), true);
        refresh();
    }
    else if (button == m_pSearch.get())
        search();
}

// Shows the program list, fills in the search words and then selects the online library. A loaded
// song called "Blue" by "Ann" gives the words "Blue Ann"; with no song, or one the library does
// not find, the words are set to an empty string, replacing earlier ones.
void ProgramSelector::search()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setProgramListShown(true, true);
    juce::String words;
    auto* player = ShellNeighbours::songPlayer;
    auto* library = ShellNeighbours::library;
    if (player != nullptr && library != nullptr && !player->isSongEmpty(false))
        if (const auto* song = library->FindMusicItem(player->GetSongID()))
            words = song->getStringAttribute("Name") + " " + song->getStringAttribute("Artist");
    if (auto* searches = CTUSearchManager::sm_pInstance)
        searches->SetSearchWords(words, true);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->SetSelectedLibraryByID(juce::Uuid(kOnlineExchangeID), false);
}

// Walks the library tree, turning folders into submenus by recursion and a library's programs into
// menu entries. All levels share one items vector, and an entry's ID is kFirstMenuId plus its
// index there, so IDs stay unique across submenus and lead straight back to the item.
void ProgramSelector::addMenuItems(const CTUListData& list, const juce::Uuid& current, juce::PopupMenu& menu,
                                   std::vector<CTUItemData*>& items) const
{
    for (int i = 0; i < list.GetNumChildren(); ++i)
    {
        auto* child = list.GetChild(i);
        const auto* xml = child != nullptr ? child->GetXml() : nullptr;
        if (xml == nullptr)
            continue;
        if (xml->hasTagName("Folder"))
        {
            juce::PopupMenu sub;
            addMenuItems(static_cast<const CTUListData&>(*child), current, sub, items);
            // A folder without a usable program gets no submenu.
            if (sub.getNumItems() > 0)
                menu.addSubMenu(child->GetName(true), sub);
        }
        else if (xml->hasTagName("Library"))
        {
            // The first source list with programs of this kind is the menu.
            juce::PopupMenu programs;
            std::vector<CTUItemData*> collected;
            for (int k = 0; k < child->GetNumChildren(); ++k)
            {
                auto* item = dynamic_cast<CTUItemData*>(child->GetChild(k));
                if (item == nullptr || !isValidType(*item) || item->IsAutoChange())
                    continue;
                collected.push_back(item);
                // The item is not in items yet, so its future index is computed: with 3 items
                // stored, the first one collected gets 3 + 1 - 1 = 3, the place the insert below
                // gives it.
                programs.addItem(kFirstMenuId + (int) (items.size() + collected.size() - 1), item->GetName(true), true,
                                 item->GetID() == current);
            }
            if (!collected.empty())
            {
                menu = std::move(programs);
                items.insert(items.end(), collected.begin(), collected.end());
            }
        }
    }
}

void ProgramSelector::buildMenu(const CTUListData* master, const juce::Uuid& current, juce::PopupMenu& menu,
                                std::vector<CTUItemData*>& items) const
{
    if (master != nullptr)
        addMenuItems(*master, current, menu, items);
}

// The menu is asynchronous, so this returns before a choice is made. The items are therefore held
// by a shared pointer that the callback keeps alive, and the safe pointer turns null if the
// selector is deleted while the menu is open.
void ProgramSelector::showMenu()
{
    if (m_pLibraryManager == nullptr)
        return;
    const auto* working = getData();
    const juce::Uuid current = working != nullptr ? working->GetID() : juce::Uuid::null();
    juce::PopupMenu menu;
    auto items = std::make_shared<std::vector<CTUItemData*>>();
    buildMenu(m_pLibraryManager->GetFolderByID(juce::Uuid(kMasterFolderID), nullptr, true), current, menu, *items);
    juce::Component::SafePointer<ProgramSelector> safe(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [safe, items](int id) {
        const int index = id - kFirstMenuId;
        // An ID of 0 means the menu was dismissed without a choice.
        if (safe != nullptr && id > 0 && index >= 0 && index < (int) items->size())
            safe->chooseItem((*items)[(size_t) index]);
    });
}

// Checks the type again before loading, by acceptedTypes() and not by the isValidType() test that
// filled the menu. The two must agree in each derived class, or an item offered in the menu would
// raise the alert instead of loading.
void ProgramSelector::chooseItem(CTUItemData* item)
{
    if (item == nullptr)
        return;
    if (acceptedTypes().contains(item->GetType()))
        setProgram(item);
    else if (ProgramSelectorAlerts::instance != nullptr)
        ProgramSelectorAlerts::instance->alertItemNotCompatible();
}

// ---------------------------------------------------------------- effect

void EffectProgramSelector::prevProgram()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->PrevGuitarProgram();
}

void EffectProgramSelector::nextProgram()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->NextGuitarProgram();
}

CTUItemData* EffectProgramSelector::getData() const
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetWorkingGuitarItem() : nullptr;
}

juce::Colour EffectProgramSelector::getNameColour() const
{
    // The name is highlighted while the effect process runs; without a manager it keeps the plain
    // text colour.
    return m_pEffectManager != nullptr && m_pEffectManager->isEffectProcessRunning() ? SelectedColour : TextColour;
}

bool EffectProgramSelector::isValidType(const CTUItemData& item) const
{
    return item.IsEffect();
}

juce::StringArray EffectProgramSelector::acceptedTypes() const
{
    return CTUItemData::getAllEffectTypes();
}

// Only hands the item to the manager; the name on screen changes with the next refresh().
void EffectProgramSelector::setProgram(CTUItemData* item)
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->SetGuitarProgram(item, true);
}

// ---------------------------------------------------------------- QXR

void QXRProgramSelector::refresh()
{
    // Must come first, because the base version enables the search button, which would undo the
    // disabling below when no song is loaded.
    ProgramSelector::refresh();
    const bool song = isSongLoaded();
    for (juce::Component* c : { static_cast<juce::Component*>(getListButton()),
                                static_cast<juce::Component*>(getSearchButton()),
                                static_cast<juce::Component*>(getPrevButton()),
                                static_cast<juce::Component*>(getNextButton()),
                                static_cast<juce::Component*>(getFlash()),
                                static_cast<juce::Component*>(getNameLabel()) })
        if (c != nullptr)
            c->setEnabled(song);
}

void QXRProgramSelector::prevProgram()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->PrevQXRProgram();
}

void QXRProgramSelector::nextProgram()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->NextQXRProgram();
}

CTUItemData* QXRProgramSelector::getData() const
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetWorkingQXRItem() : nullptr;
}

juce::Colour QXRProgramSelector::getNameColour() const
{
    // Here the highlight means that QXR is not bypassed, whether or not a song is loaded.
    return m_pEffectManager != nullptr && !m_pEffectManager->GetQXRSettings().isBypass() ? SelectedColour : TextColour;
}

bool QXRProgramSelector::isValidType(const CTUItemData& item) const
{
    return item.IsQXR();
}

juce::StringArray QXRProgramSelector::acceptedTypes() const
{
    return CTUItemData::getAllQXRTypes();
}

void QXRProgramSelector::setProgram(CTUItemData* item)
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->SetQXRProgram(item, true);
}
} // namespace Tumbra
