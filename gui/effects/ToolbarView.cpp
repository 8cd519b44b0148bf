/*
 * Builds and runs the button strip above an editor page, with one subclass for guitar programs and
 * one for QXR programs. The base class owns the layout, the buttons and the save, upload and set
 * to song sequences, and reaches the program itself through virtual methods that the subclasses
 * forward to the effect manager. A manager notification posts a command, and handling that command
 * later calls update, which reads the current state back into the buttons. initialize has to run
 * before the strip shows anything, since the children are created there and not in the
 * constructor. The song player and the dialogs are looked up in ToolbarNeighbours at each use and
 * may be null.
 */
#include "gui/effects/ToolbarView.h"

#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAuditionManager.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/EditorView.h"
#include "gui/effects/EffectModelSelector.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/effects/ProgramSelector.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <cmath>

namespace Tumbra
{
namespace
{
struct ButtonImage
{
    const char* name;
    int frames;
};
// Indexed by the Button enumeration, so the order here must follow it: entry 2 is kSave and gets
// the save picture. A new button needs its entry at the same position in both places.
constexpr ButtonImage kButtonImages[ToolbarView::kNumButtons] = {
    { "ToolbarButtonAudition", 2 }, { "ToolbarButtonAuditionRiff", 1 }, { "ToolbarButtonSave", 2 },
    { "ToolbarButtonSaveAs", 2 },   { "ToolbarButtonSetToSong", 2 },    { "ToolbarButtonUpload", 2 },
};

std::unique_ptr<CTUTextButton> makeButton(const ButtonImage& image)
{
    auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    button->SetImage(loadBundleImage(image.name), image.frames);
    button->setWantsKeyboardFocus(false);
    return button;
}

// Shows a button pressed for the length of a call.
struct Pressed
{
    // With on false the pointer stays null and neither end touches the button. Because the
    // destructor does the release, the early returns in save and upload also put the button back
    // up.
    Pressed(CTUTextButton* b, bool on) : button(on ? b : nullptr)
    {
        if (button != nullptr)
            button->SetState(1);
    }
    ~Pressed()
    {
        if (button != nullptr)
            button->SetState(0);
    }
    CTUTextButton* button;
};
} // namespace

// The managers are taken as they are at this moment; one that is still null here stays null for
// this toolbar, which is why later uses test for it.
ToolbarView::ToolbarView()
    : juce::Component("TUFXHeaderPane"),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pLibraryManager(CTULibraryManager::sm_pInstance),
      m_pGuiManager(GuiManager::sm_pInstance)
{
}

// The template argument names which listener base of this object is being taken out, as the
// toolbar inherits several.
ToolbarView::~ToolbarView()
{
    removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    removeListenerLocked<CTUKeyEventHandlerListener>(CTUKeyEventHandler::sm_pInstance, this);
}

// Kept out of the constructor because createProgramSelector is pure virtual here and can't be
// dispatched to the subclass until construction is over. A second call returns at once, so
// children and listeners aren't added twice.
void ToolbarView::initialize()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    setOpaque(true);
    setWantsKeyboardFocus(false);
    m_background = loadBundleImage("BackgroundToolbar");
    m_separator = loadBundleImage("SeparatorToolbar");
    m_pSelector = createProgramSelector();
    addAndMakeVisible(*m_pSelector);
    m_pSelector->initialize();
    for (int i = 0; i < kNumButtons; ++i)
    {
        m_apButtons[(size_t) i] = makeButton(kButtonImages[i]);
        m_apButtons[(size_t) i]->addListener(this);
        addAndMakeVisible(*m_apButtons[(size_t) i]);
    }
    m_pPower = makeButton({ "ToolbarButtonPower", 2 });
    m_pPower->addListener(this);
    addAndMakeVisible(*m_pPower);
    addListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    addListenerLocked<CTUKeyEventHandlerListener>(CTUKeyEventHandler::sm_pInstance, this);
    // Comes after the children are made: a change of size calls resized straight away, and with
    // the flag already set that method dereferences the selector and the buttons. Without a
    // background picture the strip is 25 high.
    setSize(770, m_background.isValid() ? m_background.getHeight() : 25);
    update();
}

bool ToolbarView::isSongLoaded() const
{
    auto* player = ToolbarNeighbours::songPlayer;
    return player != nullptr && !player->isSongEmpty(false);
}

void ToolbarView::update()
{
    // Until initialize has run, the pointers used below are null.
    if (!m_bInitialized)
        return;
    auto* player = ToolbarNeighbours::songPlayer;
    m_apButtons[kAudition]->SetState(player != nullptr && player->isAuditionPlaying() ? 1 : 0);
    m_apButtons[kSetToSong]->setEnabled(isSongLoaded());
    updatePower();
    m_apButtons[kSave]->setEnabled(isEdited());
    m_pSelector->refresh();
}

// Any id but the dialog's exit refreshes everything; the notifications post 0. resized is called
// by hand because the layout depends on the children's widths, which can change while the
// toolbar's own size doesn't.
void ToolbarView::handleCommandMessage(int id)
{
    if (id == kCommandExitItemInfo)
        return; // the dialog is owned and closed by its opener door
    update();
    repaint();
    resized();
}

void ToolbarView::riffChosen(int menuId)
{
    auto* audition = CTUAuditionManager::sm_pInstance;
    if (menuId > 0 && audition != nullptr)
        audition->SetRiffByMenuId(menuId, audition->IsPlaying(), true);
    // Chosen or dismissed, the menu leaves the audition playing.
    auto* player = ToolbarNeighbours::songPlayer;
    // State 0 means the last update showed the audition as stopped, so it is started here; a
    // running one is left alone.
    if (player != nullptr && m_apButtons[kAudition]->GetState() == 0)
        player->setAuditionPlaying(true);
    update();
}

void ToolbarView::resized()
{
    if (!m_bInitialized)
        return;
    const int h = getHeight();
    m_pPower->setTopLeftPosition(7, (h - m_pPower->getHeight()) / 2);
    m_pSelector->setTopLeftPosition(m_pPower->getWidth() + 13, (h - m_pSelector->getHeight()) / 2 - 1);
    // Starts 6 pixels right of the selector. With a power button 30 wide and a selector 200 wide,
    // the selector spans 43 to 243 and x is 249.
    int x = m_pPower->getWidth() + m_pSelector->getWidth() + 19;
    for (int i = 0; i < kNumButtons; ++i)
    {
        // The offset shifts a button without being added to x. With x at 100, widths of 40 and 20
        // and a separator 2 wide, audition spans 100 to 140, riff starts at 129 and overlaps it,
        // and save starts at 160 + 10 = 170. Hidden buttons still use up their width.
        auto& button = *m_apButtons[(size_t) i];
        int offset = 0;
        if (i == kAuditionRiff)
            offset = -11;
        else if (i >= kSave)
            offset = m_separator.getWidth() + 8;
        button.setTopLeftPosition(x + offset, (h - button.getHeight()) / 2);
        x += button.getWidth();
    }
}

void ToolbarView::paint(juce::Graphics& g)
{
    tileHorizontally(g, m_background, getWidth());
    if (m_separator.isValid() && m_bInitialized)
        g.drawImageAt(m_separator, m_apButtons[kAudition]->getRight() + 9, (getHeight() - m_separator.getHeight()) / 2);
}

void ToolbarView::buttonClicked(juce::Button* button)
{
    auto* player = ToolbarNeighbours::songPlayer;
    if (button == m_apButtons[kAudition].get())
    {
        // Stops the audition only when it is playing and the button also shows it. If it was
        // started elsewhere and the button is still up, the click leaves it playing and update
        // then brings the button in line.
        if (player != nullptr)
            player->setAuditionPlaying(!(player->isAuditionPlaying() && m_apButtons[kAudition]->GetState() != 0));
        update();
    }
    else if (button == m_apButtons[kAuditionRiff].get())
    {
        auto* audition = CTUAuditionManager::sm_pInstance;
        if (audition == nullptr)
        {
            // Without an audition manager there is no menu to show, so the click counts as a
            // dismissed one and still starts the audition.
            riffChosen(0);
            return;
        }
        // The menu answers later, when the toolbar may already have been deleted; the safe pointer
        // is then null and the answer is dropped.
        juce::Component::SafePointer<ToolbarView> safe(this);
        // A copy: the audition player rebuilds its menu when a riff is chosen.
        auto menu = audition->GetRiffMenu();
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(button), [safe](int id) {
            if (auto* toolbar = safe.getComponent())
                toolbar->riffChosen(id);
        });
    }
    else if (button == m_apButtons[kSave].get())
        save();
    else if (button == m_apButtons[kSaveAs].get())
        saveAs(true);
    else if (button == m_apButtons[kSetToSong].get())
        setToSong();
    else if (button == m_apButtons[kUpload].get())
        upload();
    else if (button == m_pPower.get())
        programPower();
}

// Overwrites the library item the working program came from, after asking. The order matters: the
// working XML is stamped before the program is fetched, the library is updated from that program,
// and the stored item is then looked up again and made the current program.
void ToolbarView::save()
{
    const Pressed pressed(m_apButtons[kSave].get(), true);
    auto* dialogs = ToolbarNeighbours::dialogs;
    const auto type = getType();
    const auto original = getProgramOriginalID();
    auto* item = m_pLibraryManager != nullptr
                     ? m_pLibraryManager->GetItem(original, type, m_pLibraryManager->GetMasterSourceList(type), true)
                     : nullptr;
    // A program not in the library, or made by set to song, is saved anew.
    if (item == nullptr || item->IsAutoChange())
    {
        // Passing false keeps the save as button up, since the save button is the one shown
        // pressed during this call.
        saveAs(false);
        return;
    }
    if (dialogs == nullptr || dialogs->alertItemOverwrite(type) != 1)
        return;
    if (auto* working = getData(); working != nullptr && working->GetXml() != nullptr)
    {
        working->GetXml()->setAttribute("Author", dialogs->onlineUserName());
        working->GetXml()->setAttribute("AutoChange", 0);
    }
    auto* program = getProgramWithoutNewID();
    if (program == nullptr || program->GetXml() == nullptr)
        return;
    // The library manager can't be null here: without it item would have been null and the method
    // would have left through saveAs.
    m_pLibraryManager->ReplaceItemXml(original, *program->GetXml());
    m_pLibraryManager->UpdateItem(item->GetOriginal(true), true);
    if (auto* saved = m_pLibraryManager->GetItem(program->GetID(), type, m_pLibraryManager->GetMasterSourceList(type),
                                                 true))
        setProgram(saved);
    // Released last, because its identifier is still needed for the lookup above.
    program->Release();
    postCommandMessage(0);
}

// The flag affects just the look of the button; the dialog opens either way and gets this toolbar
// as the opener to call back.
void ToolbarView::saveAs(bool pressed)
{
    const Pressed shown(m_apButtons[kSaveAs].get(), pressed);
    if (auto* dialogs = ToolbarNeighbours::dialogs)
        dialogs->openItemInfo(getData(), 1, 1, *this);
    postCommandMessage(0);
}

void ToolbarView::upload()
{
    const Pressed pressed(m_apButtons[kUpload].get(), true);
    auto* dialogs = ToolbarNeighbours::dialogs;
    auto* item = getData();
    // The tests run left to right, so the login is settled before the upload check, and neither is
    // asked for when there is no item.
    if (dialogs == nullptr || item == nullptr || !dialogs->checkLogin(true) || !dialogs->checkUpload(item, true, true))
        return;
    dialogs->openItemInfo(item, 1, 2, *this);
}

// Stores the current program in the library and adds a song entry at the play position that
// switches to it. The AutoChange mark is what later makes save treat such a program as new.
void ToolbarView::setToSong()
{
    auto* player = ToolbarNeighbours::songPlayer;
    auto* program = getProgram();
    if (program == nullptr)
        return;
    if (program->GetXml() != nullptr)
        program->GetXml()->setAttribute("AutoChange", 1);
    if (player != nullptr)
    {
        const double now = player->getCurrentPosition();
        for (int i = 0; i < player->GetNumSeqData(false); ++i)
        {
            const auto entry = player->GetSeqDataByIndex(i);
            // An entry counts as being at the same place within a millisecond: at 12.0 seconds,
            // one at 12.0005 matches and one at 12.002 doesn't. Entries for the other kind of
            // program are passed over, so a guitar and a QXR change can share a position.
            if (std::abs(entry.seconds - now) > kSameEntrySeconds || !isInterested(entry))
                continue;
            auto* dialogs = ToolbarNeighbours::dialogs;
            // Asked before the library is touched, so a refusal adds neither an item nor an entry.
            // Missing dialogs count as a refusal.
            if (dialogs == nullptr || !dialogs->alertAutoChangeReplacement())
            {
                program->Release();
                return;
            }
            player->RemoveSeqData(i);
            // Leaving the loop here also avoids going on with an index and count from before the
            // removal.
            break;
        }
    }
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->AddItem(program, m_pLibraryManager->GetMasterSourceList(getType()), true, true);
    addSeqData(*program);
    // The program is released here when there was no library to hand it to; after AddItem it
    // isn't.
    if (m_pLibraryManager == nullptr)
        program->Release();
}

// ---------------------------------------------------------------- effect

EffectToolbarView::EffectToolbarView() = default;

// Defined here because the header just forward-declares EffectModelSelector, and deleting it
// through the unique_ptr needs the full type.
EffectToolbarView::~EffectToolbarView()
{
    m_pModelSelector.reset();
}

void EffectToolbarView::initialize()
{
    // Made before the base class initializes, whose setSize leads to the resized override below
    // that places this selector. It starts hidden.
    m_pModelSelector = std::make_unique<EffectModelSelector>();
    addAndMakeVisible(*m_pModelSelector);
    m_pModelSelector->initialize();
    m_pModelSelector->setVisible(false);
    ToolbarView::initialize();
}

void EffectToolbarView::resized()
{
    // Right-aligned with a margin of 7: in a strip 770 wide, a selector 200 wide starts at 563.
    // The test covers a resize before initialize.
    if (m_pModelSelector != nullptr)
        m_pModelSelector->setTopLeftPosition(getWidth() - m_pModelSelector->getWidth() - 7,
                                             (getHeight() - m_pModelSelector->getHeight()) / 2 - 1);
    ToolbarView::resized();
}

std::unique_ptr<ProgramSelector> EffectToolbarView::createProgramSelector()
{
    return std::make_unique<EffectProgramSelector>();
}

void EffectToolbarView::setProgram(CTUItemData* item)
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->SetGuitarProgram(item, true);
}

CTUItemData* EffectToolbarView::getProgram()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetGuitarProgram(true) : nullptr;
}

CTUItemData* EffectToolbarView::getProgramWithoutNewID()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetGuitarProgram(false) : nullptr;
}

juce::Uuid EffectToolbarView::getProgramOriginalID()
{
    auto* item = getData();
    return item != nullptr ? item->GetOriginalID() : juce::Uuid::null();
}

CTUItemData* EffectToolbarView::getData()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetWorkingGuitarItem() : nullptr;
}

bool EffectToolbarView::compareType(const CTUItemData& item) const
{
    return item.IsEffect();
}

// Doesn't touch the button; its state follows when effectProcessStarted or effectProcessStopped
// posts a refresh.
void EffectToolbarView::programPower()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->enableEffectProcess(!m_pEffectManager->isEffectProcessRunning());
}

void EffectToolbarView::updatePower()
{
    if (auto* power = getPowerButton())
        power->SetState(m_pEffectManager != nullptr && m_pEffectManager->isEffectProcessRunning() ? 1 : 0);
}

void EffectToolbarView::addSeqData(CTUItemData& item)
{
    // The guitar slot is filled and the QXR slot left null, which is what isInterested tests to
    // recognise this toolbar's entries.
    if (auto* player = ToolbarNeighbours::songPlayer)
        player->AddSeqData(player->getCurrentPosition(), item.GetID(), juce::Uuid::null(), 0, 0, false, true);
}

// ---------------------------------------------------------------- QXR

void QXRToolbarView::update()
{
    // Goes first because the base class enables save and set to song by its own rules; the loop
    // below then overrides both, so without a song the whole strip is disabled. Before initialize
    // the base returns early and the getters give null, hence the tests.
    ToolbarView::update();
    const bool song = isSongLoaded();
    for (int i = 0; i < kNumButtons; ++i)
        if (auto* button = getButton(i))
            button->setEnabled(song);
    if (auto* power = getPowerButton())
        power->setEnabled(song);
    if (auto* selector = getProgramSelector())
        selector->setEnabled(song);
    if (auto* audition = getButton(kAudition))
        audition->setVisible(false);
    if (auto* riff = getButton(kAuditionRiff))
        riff->setVisible(false);
}

std::unique_ptr<ProgramSelector> QXRToolbarView::createProgramSelector()
{
    return std::make_unique<QXRProgramSelector>();
}

void QXRToolbarView::setProgram(CTUItemData* item)
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->SetQXRProgram(item, true);
}

CTUItemData* QXRToolbarView::getProgram()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetQXRProgram(true) : nullptr;
}

CTUItemData* QXRToolbarView::getProgramWithoutNewID()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetQXRProgram(false) : nullptr;
}

juce::Uuid QXRToolbarView::getProgramOriginalID()
{
    auto* item = getData();
    return item != nullptr ? item->GetOriginalID() : juce::Uuid::null();
}

CTUItemData* QXRToolbarView::getData()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetWorkingQXRItem() : nullptr;
}

bool QXRToolbarView::compareType(const CTUItemData& item) const
{
    return item.IsQXR();
}

void QXRToolbarView::programPower()
{
    if (m_pEffectManager == nullptr)
        return;
    // Power is the inverse of bypass: a bypassed QXR is switched on by lifting the bypass, and
    // updatePower shows state 1 when there is none.
    if (m_pEffectManager->GetQXRSettings().isBypass())
        m_pEffectManager->DisableQXRBypass(false);
    else
        m_pEffectManager->EnableQXRBypass(false);
}

void QXRToolbarView::updatePower()
{
    if (auto* power = getPowerButton())
        power->SetState(m_pEffectManager != nullptr && !m_pEffectManager->GetQXRSettings().isBypass() ? 1 : 0);
}

void QXRToolbarView::addSeqData(CTUItemData& item)
{
    if (auto* player = ToolbarNeighbours::songPlayer)
        player->AddSeqData(player->getCurrentPosition(), juce::Uuid::null(), item.GetID(), 0, 0, false, true);
}
} // namespace Tumbra
