/*
 * Builds, fills and paints the two pages on which an item's information is typed, and writes the
 * text back into the item's XML. On the field page, onSetItem() loads the fields, and apply()
 * stores those that differ before it starts the save, upload or edit that a derived class
 * supplies. Derived constructors must call Initialize(), since the fields do not exist before it.
 * The free-form page creates its one field itself, and passes changes on to the player, the edit
 * buffer or the library on its own. A song's page has one row fewer, which paint() and resized()
 * must shift by the same height.
 */
#include "gui/dialogs/ItemInfoView.h"

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/dialogs/TUTextEditor.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

namespace
{
// Without a resource manager the result is a null image. Its width and height are 0, so a page
// sized from it becomes empty instead of failing.
juce::Image bundleImage(const char* name)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}

// Colours set on the field itself take precedence over those of the look-and-feel it shares with
// other fields.
void colourField(juce::TextEditor& field)
{
    field.setColour(juce::TextEditor::focusedOutlineColourId, Tumbra::SelectedColour);
    field.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xFF151515u));
    field.setColour(juce::TextEditor::textColourId, Tumbra::TextColour);
    field.setColour(juce::TextEditor::highlightedTextColourId, Tumbra::TextColour);
    field.setColour(juce::CaretComponent::caretColourId, Tumbra::SelectedColour);
    field.setColour(juce::TextEditor::highlightColourId, Tumbra::SelectedColour.withAlpha(0.5f));
}

void makeMultiLine(juce::TextEditor& field)
{
    field.setMultiLine(true, true);
    field.setReturnKeyStartsNewLine(true);
    field.setReadOnly(false);
    field.setScrollbarsShown(true);
    field.setCaretVisible(true);
    field.setPopupMenuEnabled(false);
}

// One look for all field pages and one for all free-form pages, kept for the run.
juce::LookAndFeel_V2& fieldLook()
{
    // Created on first use. Fields point to it without owning it, and the page's destructor clears
    // that pointer before the fields go.
    static juce::LookAndFeel_V2 look;
    return look;
}

juce::LookAndFeel_V2& freeformLook()
{
    static juce::LookAndFeel_V2 look;
    return look;
}

// What the page needs to know about one field: its XML attribute, its place in the background
// picture, and whether focus selects the text. kFields is indexed by ItemInfoView::Field, so its
// rows must keep the order of that enum.
struct FieldSpec
{
    const char* attribute;
    int y;
    int height;
    bool selectAll;
};

// Name, song name, artist, guitarist, album, comment.
constexpr FieldSpec kFields[ItemInfoView::kNumFields] = {
    { "Name", 65, 24, true },      { "SongName", 118, 24, true }, { "Artist", 154, 24, true },
    { "Guitarist", 190, 24, true }, { "Album", 227, 24, false },  { "Comment", 278, 105, true },
};

// The song-name row, caption and field, that a song's page leaves out: the
// rows below it move up by one row, so that the artist takes its place, and
// the comment takes the room freed at the bottom.
constexpr int kSongRowTop = 113;
// The distance between two rows: 154 - 118 = 36 pixels.
constexpr int kSongRowHeight = kFields[ItemInfoView::kArtist].y - kFields[ItemInfoView::kSongName].y;
// The lower edge of the comment field, 278 + 105. It has to follow if that row of kFields changes.
constexpr int kCommentBottom = 383;
} // namespace

// Loads only the picture. The fields stay null until Initialize(), which is why the destructor,
// doEditorRefresh() and resized() test for null.
ItemInfoView::ItemInfoView(CTUItemData* item, int owner, int action, juce::Component*,
                           const juce::Uuid& identifier)
    : juce::Component("TUGetInfoEffectInfoPane"),
      ItemInfoDisplayBase(item, owner, action, identifier),
      m_background(bundleImage("BackgroundItemInfo"))
{
}

ItemInfoView::~ItemInfoView()
{
    for (auto& field : m_apFields)
        if (field != nullptr)
            field->setLookAndFeel(nullptr);
}

// Goes by the item's Type attribute, not by the class of the page. With no item or no XML the full
// layout is used.
bool ItemInfoView::isSong() const
{
    const auto* xml = getItem() != nullptr ? getItem()->GetXml() : nullptr;
    return xml != nullptr && xml->getStringAttribute("Type") == "Music";
}

void ItemInfoView::Initialize(CTUItemData* item)
{
    for (int i = 0; i < kNumFields; ++i)
    {
        auto field = std::make_unique<CTUTextEditor>(juce::String(), 0);
        field->setLookAndFeel(&fieldLook());
        colourField(*field);
        field->setFont(i == kAlbum ? FontManager::defaultFont(12.0f) : FontManager::preferences());
        field->setSelectAllWhenFocused(kFields[i].selectAll);
        field->addListener(this);
        if (i == kComment)
            makeMultiLine(*field);
        addAndMakeVisible(*field);
        m_apFields[i] = std::move(field);
    }
    // The page takes the picture's size. This and setItem() come after the loop because they lead
    // to code that places and fills the fields.
    setSize(m_background.getWidth(), m_background.getHeight());
    setItem(item);
    if (isSong())
        m_apFields[kSongName]->setEnabled(false);
}

void ItemInfoView::onSetItem()
{
    refreshLabels();
    refreshEditors();
    refreshButtons();
    if (getAction() == kActionSave || getAction() == kActionUpload)
        setApplyEnabled(m_apFields[kName]->getText().isNotEmpty());
    // The layout depends on whether the item is a song, so a new item needs a new one.
    resized();
}

void ItemInfoView::doEditorRefresh(CTUItemData* target)
{
    if (m_apFields[kName] == nullptr)
        return;
    // The name comes from the own item even when the other fields are borrowed from another one.
    refreshEditor(m_apFields[kName].get(), "Name", getItem());
    // A different target is the library's item of the song in the player, so its Name is the song
    // name wanted here. For example, saving a program without song information while "Blue" is
    // loaded shows the program's own name, "Blue" as song name, and the song's artist and album.
    if (target == getItem())
        refreshEditor(m_apFields[kSongName].get(), "SongName", getItem());
    else
        refreshEditor(m_apFields[kSongName].get(), "Name", target);
    for (int i = kArtist; i < kNumFields; ++i)
        refreshEditor(m_apFields[i].get(), kFields[i].attribute, target);
    resized();
}

void ItemInfoView::apply()
{
    bool changed = false;
    // An empty name is not written: the item keeps the one it had.
    if (m_apFields[kName]->getText().isNotEmpty())
        changed = writeAttribute(m_apFields[kName].get(), "Name");
    // The call stands to the left of ||, so it runs for each field. The other way round, a changed
    // name would make the expression true at once and the remaining fields would never be written.
    for (int i : { kSongName, kArtist, kGuitarist, kComment, kAlbum })
        changed = writeAttribute(m_apFields[i].get(), kFields[i].attribute) || changed;
    // Save and upload run even if no field changed; an edit with no changes has nothing to pass
    // on.
    switch (getAction())
    {
        case kActionSave: saveAs(); break;
        case kActionUpload: upload(); break;
        case kActionEdit:
            if (changed)
                editInfo();
            break;
        default: break;
    }
}

void ItemInfoView::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor == m_apFields[kName].get())
    {
        // The dialog's title follows each keystroke in the name field. The search gives null when
        // the page is not inside a dialog.
        if (auto* dialog = findParentComponentOfClass<ItemInfo>())
            dialog->setItemName(editor.getText());
        resized();
    }
    setApplyEnabled(m_apFields[kName]->getText().isNotEmpty());
}

void ItemInfoView::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // The caret waits in a field, and a field takes Return before the main
    // button's shortcut could see it; the comment field keeps its Return for
    // new lines and never calls this.
    if (auto* dialog = findParentComponentOfClass<ItemInfo>())
        dialog->getMainButton().triggerClick();
}

void ItemInfoView::paint(juce::Graphics& g)
{
    // Images are drawn with the current opacity, so it is set to full first.
    g.setOpacity(1.0f);
    g.drawImageAt(m_background, 0, 0);
    if (!isSong())
        return;
    // The captions below the song-name row move up over it, and the blank
    // page below the comment fills what they leave at the bottom.
    const int w = m_background.getWidth();
    // 383 - 113 - 36 = 234 pixels, the height of the part that moves up.
    const int moved = kCommentBottom - kSongRowTop - kSongRowHeight;
    // Copies the picture's rows 149 to 383 to 113 to 347. The source is the stored picture, not
    // what is already on screen, so the overlap does no harm.
    g.drawImage(m_background, 0, kSongRowTop, w, moved, 0, kSongRowTop + kSongRowHeight, w, moved);
    // Covers 347 to 383, where the first drawing still shows the unmoved picture, with the 36 rows
    // that lie below 383.
    g.drawImage(m_background, 0, kCommentBottom - kSongRowHeight, w, kSongRowHeight, 0, kCommentBottom, w,
                kSongRowHeight);
}

void ItemInfoView::resized()
{
    const int w = getWidth();
    const bool song = isSong();
    for (int i = 0; i < kNumFields; ++i)
    {
        // A resize can arrive before Initialize() has made the fields.
        if (m_apFields[i] == nullptr)
            continue;
        int y = kFields[i].y;
        int height = kFields[i].height;
        // On a song's page the artist moves from 154 to 118, where the song name was. The comment
        // starts at 242 instead of 278 and grows from 105 to 141, so it still ends at 383.
        if (song && i > kSongName)
            y -= kSongRowHeight;
        if (song && i == kComment)
            height += kSongRowHeight;
        // Starts at 98 and leaves 30 pixels free on the right, whatever the width.
        m_apFields[i]->setBounds(98, y, w - 128, height);
    }
    if (m_apFields[kSongName] != nullptr)
        m_apFields[kSongName]->setVisible(!song);
    // Hook for derived pages, called once the fields are in place; it does nothing by default.
    update();
}

// ---------------------------------------------------------------------------

ItemInfoFreeformView::ItemInfoFreeformView(CTUItemData* item, int owner, int action, const juce::Uuid& identifier)
    : juce::Component("ItemInfoFreeformView"),
      ItemInfoBase(item, owner, action, identifier),
      m_background(bundleImage("BackgroundItemInfoFreeform"))
{
    m_pDescription = std::make_unique<CTUTextEditor>(juce::String(), 0);
    makeMultiLine(*m_pDescription);
    m_pDescription->setLookAndFeel(&freeformLook());
    colourField(*m_pDescription);
    m_pDescription->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    m_pDescription->setFont(FontManager::getInfoLabelDesc());
    m_pDescription->addListener(this);
    addAndMakeVisible(*m_pDescription);
    // The description field must exist by now, because resized() uses it without a null test.
    setSize(m_background.getWidth(), m_background.getHeight());
    setItem(getItem());
}

ItemInfoFreeformView::~ItemInfoFreeformView()
{
    m_pDescription->setLookAndFeel(nullptr);
}

void ItemInfoFreeformView::onSetItem()
{
    // An edit shows only what the item itself holds; save and upload may borrow the description of
    // the song in the player.
    refreshEditor(m_pDescription.get(), "Description", getAction() != kActionEdit);
    resized();
}

void ItemInfoFreeformView::refreshEditor(juce::TextEditor* editor, const juce::String& name, bool borrowFromSong)
{
    const auto* xml = getItem() != nullptr ? getItem()->GetXml() : nullptr;
    auto text = xml != nullptr ? xml->getStringAttribute(name) : juce::String();
    auto* player = Tumbra::ItemInfoPlayer::instance;
    auto* library = CGRVSingleton<CTULibraryManager>::sm_pInstance;
    // Borrowing fills an empty text only. It also needs a song in the player that the library
    // knows and that has a description; if any of these is missing, the field stays empty.
    if (xml != nullptr && borrowFromSong && text.isEmpty() && player != nullptr && library != nullptr)
    {
        const auto song = player->GetSongID();
        if (auto* found = song.isNull() ? nullptr : library->GetItem(song, "Music", nullptr, true))
            if (const auto* songXml = found->GetXml(); songXml != nullptr && songXml->getStringAttribute(name).isNotEmpty())
                text = songXml->getStringAttribute(name);
    }
    // The false keeps the editor from telling its listeners, so filling the field does not count
    // as typing.
    editor->setText(text, false);
}

bool ItemInfoFreeformView::writeAttribute(juce::TextEditor* editor, const juce::String& name)
{
    auto* xml = getItem() != nullptr ? getItem()->GetXml() : nullptr;
    if (editor == nullptr || xml == nullptr)
        return false;
    // Converted before the comparison, so that the stored value is compared with exactly what
    // would be written.
    const auto text = CGRVXmlFile::CarriableText(editor->getText());
    // A missing attribute reads as empty, so an empty field does not add one.
    if (xml->getStringAttribute(name) == text)
        return false;
    xml->setAttribute(name, text);
    return true;
}

void ItemInfoFreeformView::apply()
{
    auto* item = getItem();
    // The write stands first in the condition and so always takes place. Unchanged text ends the
    // method here, with no update to player, edit buffer or library.
    if (!writeAttribute(m_pDescription.get(), "Description") || item == nullptr)
        return;
    if (getOwner() == 1)
    {
        // The XML is known to exist, since writeAttribute() returns true only after writing into
        // it.
        if (item->GetXml()->getStringAttribute("Type") == "Music")
        {
            item->GetXml()->setAttribute("Author", Tumbra::itemInfoUserName());
            Tumbra::updateCurrentSong(item);
            if (m_pLibraryManager != nullptr)
                m_pLibraryManager->UpdateItem(item, true);
        }
        else if (m_pEffectManager != nullptr && (item->IsEffect() || item->IsQXR()))
        {
            // Reaches the edit buffer only if the item is its working program; the library is not
            // updated on this path.
            Tumbra::updateCurrentProgram(*m_pEffectManager, item);
        }
    }
    else if (getOwner() == 0 && m_pLibraryManager != nullptr)
    {
        m_pLibraryManager->UpdateItem(item, true);
    }
}

void ItemInfoFreeformView::textEditorReturnKeyPressed(juce::TextEditor&)
{
    apply();
    if (auto* top = getTopLevelComponent(); top != nullptr && top->isCurrentlyModal())
        top->exitModalState(0);
}

void ItemInfoFreeformView::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    // Closes without calling apply(), so the typed text is not written. A window that is not modal
    // is left alone.
    if (auto* top = getTopLevelComponent(); top != nullptr && top->isCurrentlyModal())
        top->exitModalState(0);
}

void ItemInfoFreeformView::paint(juce::Graphics& g)
{
    g.drawImageAt(m_background, 0, 0);
}

void ItemInfoFreeformView::resized()
{
    m_pDescription->setBounds(27, 63, 443, 320);
}
