/*
 * Shows the loaded song's name, artist and album above a row of buttons that open related views
 * and dialogs. Player, library and GUI manager are fetched once at construction and may each be
 * null; customize() creates the child components and only then starts listening to them. update()
 * looks the song up afresh, fills the labels and decides which buttons are enabled. The edit and
 * upload dialogs live in a pane owned by this view, and each button click first closes the one
 * that is open.
 */
#include "gui/player/SongInfoView.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/GuiManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/player/SidebarTemplate.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TUSearchManager.h"

namespace Tumbra
{
namespace
{
// Large icons (type 1) and small ones (type 0), in button order.
constexpr const char* kIcons[SongInfoView::kNumButtons][2] = {
    { "SongSelectIconMini", "SongSelectIcon" }, { "WebIconMini", "WebIcon" }, { "SearchIconMini", "SuloSetSearchIcon" },
    { "EditIconMini", "EditIcon" },             { "UploadIconMini", "UploadIcon" },
};
// These become the component names of the labels, so they have to keep the order of kName, kArtist
// and kAlbum.
constexpr const char* kLabelNames[] = { "LabelScrollName", "LabelScrollArtist", "LabelScrollAlbum" };
} // namespace

SongInfoView::SongInfoView()
    : m_pPlayer(PlayerAreaPlayer::instance),
      m_pLibraryManager(CTULibraryManager::sm_pInstance),
      m_pGuiManager(GuiManager::sm_pInstance)
{
}

// Uses the pointers taken at construction, so the three services must outlive this view.
SongInfoView::~SongInfoView()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->RemoveListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->RemoveListener(this);
    m_pItemInfoPane.reset();
    m_closedPanes.clear();
}

void SongInfoView::customize()
{
    for (auto& button : m_apButtons)
    {
        button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        button->setRepeatSpeed(0, 0, -1);
        button->setWantsKeyboardFocus(false);
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    for (int i = 0; i < 3; ++i)
    {
        auto label = std::make_unique<CTULabel>(kLabelNames[i], juce::String());
        label->setEditable(false, false, false);
        label->setColour(juce::Label::textColourId, TextColour);
        // A scale of 1 keeps long text at its natural width instead of squeezing it to fit.
        label->setMinimumHorizontalScale(1.0f);
        label->setFont(FontManager::displayLabelSong());
        addAndMakeVisible(*label);
        m_apLabels[(size_t) i] = std::move(label);
    }
    // Needs every label and button to exist, so it follows both loops. The listeners are added
    // after it so that no callback can reach update() while the children are still missing.
    setLayoutType(m_iLayoutType, false);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->AddListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
}

void SongInfoView::setLayoutType(int type, bool refreshNow)
{
    // Use 0 or 1 only: this method tests for 1 while resized() tests for 0, so another value would
    // mix the two layouts.
    m_iLayoutType = type;
    for (auto& label : m_apLabels)
        label->setJustificationType(type == 1 ? juce::Justification::centred : juce::Justification::centredLeft);
    for (int i = 0; i < kNumButtons; ++i)
        m_apButtons[(size_t) i]->SetImage(SidebarParts::loadImage(kIcons[i][type == 1 ? 1 : 0]), 1);
    if (refreshNow)
        refresh(false);
}

CTUItemData* SongInfoView::currentSong()
{
    if (m_pPlayer == nullptr || m_pLibraryManager == nullptr || m_pPlayer->isSongEmpty(false))
        return nullptr;
    // The result can still be null when the library returns no item for the song id, so callers
    // check it.
    return m_pLibraryManager->GetItem(m_pPlayer->GetSongID(), {}, nullptr, true);
}

void SongInfoView::update()
{
    // These texts also stay when the player has a song but the library gives no item for it. An
    // item without XML shows an empty artist and album instead.
    juce::String name = "No Song", artist = " No Artist", album = "No Album";
    if (auto* song = currentSong())
    {
        name = song->GetName(true);
        const auto* xml = song->GetXml();
        artist = xml != nullptr ? xml->getStringAttribute("Artist") : juce::String();
        album = xml != nullptr ? xml->getStringAttribute("Album") : juce::String();
    }
    // Asks the player alone, so a song the library does not return still counts as loaded and
    // enables the labels.
    const bool loaded = m_pPlayer != nullptr && !m_pPlayer->isSongEmpty(false);
    for (auto& label : m_apLabels)
        label->setEnabled(loaded);

    // Without a song only the two buttons that need none stay usable. With one, all five are
    // enabled or disabled together.
    if (!loaded)
        for (int i = 0; i < kNumButtons; ++i)
            m_apButtons[(size_t) i]->setEnabled(i == kSongSelect || i == kWeb);
    else
    {
        const bool busy = (m_pGuiManager != nullptr && (m_pGuiManager->isItemInfoShown() || m_pGuiManager->isWebBrowserShown()))
                          || isStateGroup("AnyRecording");
        for (auto& button : m_apButtons)
            button->setEnabled(!busy);
    }
    m_apLabels[kName]->setText(name, false);
    m_apLabels[kArtist]->setText(artist, false);
    m_apLabels[kAlbum]->setText(album, false);
}

void SongInfoView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const float height = m_apLabels[kName]->getFont().getHeight();
    // The compact layout rounds the font height and the other cuts it off: 15.6 becomes 16 or 15.
    const int fh = m_iLayoutType == 0 ? juce::roundToInt(height) : (int) height;
    // Each label has room for two lines plus 3 pixels. With fh 16 the name covers y 5 to 40, the
    // artist 40 to 75 and the album 77 to 112.
    m_apLabels[kName]->setBounds(3, 5, w - 6, 2 * fh + 3);
    m_apLabels[kArtist]->setBounds(3, 2 * fh + 8, w - 6, 2 * fh + 3);
    m_apLabels[kAlbum]->setBounds(3, 4 * fh + 13, w - 6, 2 * fh + 3);
    // In the compact layout the album is hidden at a height of 120 and shown from 121, which
    // leaves room for the buttons.
    m_apLabels[kAlbum]->setVisible(h > (m_iLayoutType == 0 ? 120 : 130));

    const bool compact = m_iLayoutType == 0;
    // The first button's height places the whole row, so the icons should be equally high. Widths
    // may differ: compact buttons 20 and 24 wide put the first three at x 6, 34 and 66.
    const int y = h - m_apButtons[0]->getHeight() - (compact ? 10 : 2);
    const int gap = compact ? 8 : 5;
    int x = 6;
    for (auto& button : m_apButtons)
    {
        button->setTopLeftPosition(x, y);
        x += button->getWidth() + gap;
    }
}

juce::String SongInfoView::searchWords()
{
    auto* song = currentSong();
    if (song == nullptr)
        return {};
    // Blanks are trimmed at the outer ends only: a title " Intro" and an artist "Trio " give
    // "Intro Trio". Without an artist no separating space is added.
    auto words = removeAudioFileExtension(song->GetName(true)).trimStart();
    const auto* xml = song->GetXml();
    const auto artist = xml != nullptr ? xml->getStringAttribute("Artist") : juce::String();
    if (artist.isNotEmpty())
        words << " " << artist.trimEnd();
    return words;
}

void SongInfoView::buttonClicked(juce::Button* button)
{
    // Comes first for every button, so a new dialog never replaces a pane that is still open.
    exitItemInfo();
    auto* gui = m_pGuiManager;
    if (button == m_apButtons[kSongSelect].get() && gui != nullptr)
    {
        gui->setWelcomeToTumbraShown(!gui->isWelcomeToTumbraShown(), true);
        update();
    }
    else if (button == m_apButtons[kWeb].get() && gui != nullptr)
    {
        gui->setWebBrowserShown(!gui->isWebBrowserShown(), true);
        update();
    }
    else if (button == m_apButtons[kSetSearch].get() && gui != nullptr)
    {
        const bool shown = gui->isSuloSetListShown();
        // The search words are set only when the list is about to open; closing it leaves them
        // alone.
        if (!shown)
            if (auto* search = CTUSearchManager::sm_pInstance)
                search->SetSearchWords(searchWords(), false);
        gui->setSuloSetListShown(!shown, true);
        update();
    }
    else if (button == m_apButtons[kEdit].get())
        openItemInfo(ItemInfoBase::kActionEdit);
    else if (button == m_apButtons[kUpload].get())
    {
        // The login check precedes the song check, and a failure of either ends the click before a
        // dialog is made.
        if (!DialogManager::checkLogin(true))
            return;
        auto* song = currentSong();
        if (song == nullptr || !DialogManager::checkUpload(song, true, true))
            return;
        openItemInfo(ItemInfoBase::kActionUpload);
    }
}

void SongInfoView::openItemInfo(int action)
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->hideAllTemporaryViews(false);
    auto* song = currentSong();
    if (song == nullptr)
        return;
    auto dialog = ItemInfo::create(song, 1, action, juce::Uuid::null());
    if (dialog == nullptr)
        return;
    dialog->opener = this;
    // The plain pointer is taken before release() gives the dialog away. It is kept only if a pane
    // was made, because the pane then owns the dialog.
    auto* shown = dialog.get();
    m_pItemInfoPane.reset(CTUModalBasePane::Create(dialog.release(), this));
    m_pItemInfo = m_pItemInfoPane != nullptr ? shown : nullptr;
}

void SongInfoView::exitItemInfo()
{
    // Cleared before the pane goes, so that it never points to a deleted dialog.
    m_pItemInfo = nullptr;
    if (m_pItemInfoPane == nullptr)
        return;
    // The dialog calls this from its own button: the pane (which owns the
    // dialog) goes once that click has returned.
    m_pItemInfoPane->setVisible(false);
    m_closedPanes.push_back(std::move(m_pItemInfoPane));
    // The safe pointer covers a view deleted before the call runs. If several panes were closed by
    // then, the first call clears them all and later ones find the list empty.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<SongInfoView>(this)] {
        if (safe != nullptr)
            safe->m_closedPanes.clear();
    });
}

// Neither argument is examined: a change to any item makes the view read the current song again.
void SongInfoView::OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*)
{
    // The library tells from whatever thread changed the item.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        update();
    else
        refresh(true);
}
} // namespace Tumbra
