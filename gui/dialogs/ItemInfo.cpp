/*
 * Builds the dialog that shows and edits the details of a song, an effect or a QXR item. The outer
 * dialog owns the icon, the title line and the two closing buttons, and lies over a container with
 * two pages: one for the item's kind and a free-form one, swapped by a button. An item set on the
 * dialog is handed down to the container and on to both pages, while apply() takes the same path
 * to bring edits back. The page last chosen is kept in the GuiManager singleton, so it outlives
 * each dialog. The container must be initialized before it is given an item or a size, because
 * both steps use its pages.
 */
#include "gui/dialogs/ItemInfo.h"

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/dialogs/ItemInfoView.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

namespace Tumbra
{
// Gives an empty string when there is no API object, no user or no valid user; the title line then
// has no name to fall back on.
juce::String itemInfoUserName()
{
    auto* api = TumbraOnlineAPI::getInstance();
    auto* user = api != nullptr ? api->getUser() : nullptr;
    return user != nullptr && user->isValid() ? user->getUsername() : juce::String();
}
} // namespace Tumbra

namespace
{
// A null item, an item without XML and an absent attribute all give an empty string, so callers
// need no checks of their own but cannot tell these cases apart.
juce::String attribute(CTUItemData* item, const char* name)
{
    const auto* xml = item != nullptr ? item->GetXml() : nullptr;
    return xml != nullptr ? xml->getStringAttribute(name) : juce::String();
}

bool isSong(CTUItemData* item)
{
    return attribute(item, "Type") == "Music";
}

// Room kept free at the title line's right end.
constexpr int kTitleMargin = 12;

// The extra 12 pixels leave room around the text inside the label: a string 40 wide asks for 52.
int textWidth(const CTULabel& label)
{
    return label.getFont().getStringWidth(label.getText()) + 12;
}

void styleLabel(CTULabel& label, const juce::Font& font, juce::Colour colour)
{
    label.setFont(font);
    label.setJustificationType(juce::Justification::topLeft);
    label.setEditable(false);
    label.setColour(juce::Label::textColourId, colour);
    // A scale of 1 stops JUCE from squeezing long text, so a label narrower than its text ends in
    // an ellipsis, which ItemInfo::resized() counts on.
    label.setMinimumHorizontalScale(1.0f);
}
} // namespace

// ---------------------------------------------------------------------------

// The application runs one effect manager and one library manager, so every
// identifier selects them.
ItemInfoBase::ItemInfoBase(CTUItemData* item, int owner, int action, const juce::Uuid& identifier)
    : m_pEffectManager(CGRVSingleton<CTUEffectManager>::sm_pInstance),
      m_pLibraryManager(CGRVSingleton<CTULibraryManager>::sm_pInstance),
      m_identifier(identifier),
      m_pItem(item),
      m_pRetained(item),
      m_iOwner(owner),
      m_iAction(action)
{
    // The item given at construction is remembered apart from the current one, because setItem()
    // may replace the latter. The destructor thus releases exactly what was retained here.
    if (m_pRetained != nullptr)
        m_pRetained->Retain();
}

ItemInfoBase::~ItemInfoBase()
{
    if (m_pRetained != nullptr)
        m_pRetained->Release();
}

// The new item is not retained, so whoever sets it must keep it alive while it is in use. It is
// stored before onSetItem() runs, since the overrides fetch it through getItem().
void ItemInfoBase::setItem(CTUItemData* item)
{
    m_pItem = item;
    onSetItem();
}

// ---------------------------------------------------------------------------

bool ItemInfoDisplayBase::writeAttribute(juce::TextEditor* editor, const juce::String& name)
{
    auto* xml = getItem() != nullptr ? getItem()->GetXml() : nullptr;
    if (editor == nullptr || xml == nullptr)
        return false;
    // The text is converted before the comparison, so that like is compared with like: the stored
    // form against the form about to be stored. An empty editor matches an absent attribute, so no
    // empty attribute is created and the result is false.
    const auto text = CGRVXmlFile::CarriableText(editor->getText());
    if (xml->getStringAttribute(name) == text)
        return false;
    xml->setAttribute(name, text);
    return true;
}

// Looks at the current item, whichever one is passed. One filled field of the four is enough for
// false, and a missing item counts as blank.
bool ItemInfoDisplayBase::isCurrentInformationAlmostBlank(CTUItemData*)
{
    for (const char* name : { "Artist", "Guitarist", "Album", "Composer" })
        if (attribute(getItem(), name).isNotEmpty())
            return false;
    return true;
}

// Picks the item whose details are to be used. An edit, or an item with any of the four fields
// filled, uses the item itself; a nearly blank one borrows from the song in the player. The result
// can be null when the player has both IDs but the library finds neither, and refreshEditor()
// turns a null source into empty text.
CTUItemData* ItemInfoDisplayBase::getTargetItemData()
{
    if (getAction() == kActionEdit || !isCurrentInformationAlmostBlank(getItem()))
        return getItem();
    auto* player = Tumbra::ItemInfoPlayer::instance;
    auto* library = CGRVSingleton<CTULibraryManager>::sm_pInstance;
    if (player == nullptr || library == nullptr)
        return getItem();
    // The original's ID is tried first, and the song's own ID is asked for when that finds
    // nothing.
    const auto originalId = player->GetSongOriginalID();
    auto* target = library->GetItem(originalId, "Music", nullptr, true);
    if (target == nullptr)
    {
        const auto songId = player->GetSongID();
        target = library->GetItem(songId, "Music", nullptr, true);
        if (songId.isNull())
            return getItem();
    }
    if (originalId.isNull())
        return getItem();
    return target;
}

void ItemInfoDisplayBase::refreshEditor(juce::TextEditor* editor, const juce::String& name, CTUItemData* source)
{
    // Passing false keeps the editor from sending a change message, so filling it is not mistaken
    // for typing by the user.
    if (editor != nullptr)
        editor->setText(source != nullptr ? attribute(source, name.toRawUTF8()) : juce::String(), false);
}

// ---------------------------------------------------------------------------

ItemInfoContent::ItemInfoContent(CTUItemData* item, int owner, int action, const juce::Uuid& identifier)
    : ItemInfoBase(item, owner, action, identifier)
{
}

ItemInfoContent::~ItemInfoContent()
{
    // The button's state is read before the button is destroyed, so that the next dialog opens on
    // the same page. There is no button if initialize() has not run.
    if (auto* gui = GuiManager::sm_pInstance; gui != nullptr && m_pFreeformButton != nullptr)
        gui->itemInfoFreeformShown = m_pFreeformButton->GetState();
    m_pFreeformButton.reset();
    m_pFreeformPage.reset();
    m_pKindPage.reset();
}

void ItemInfoContent::initialize()
{
    auto* item = getItem();
    if (isSong(item))
        m_pKindPage = std::make_unique<ItemInfoSongView>(item, getOwner(), getAction(), nullptr, m_identifier);
    else if (item != nullptr && item->IsEffect())
        m_pKindPage = std::make_unique<ItemInfoEffectView>(item, getOwner(), getAction(), nullptr, m_identifier);
    else if (item != nullptr && item->IsQXR())
        m_pKindPage = std::make_unique<ItemInfoQXRView>(item, getOwner(), getAction(), nullptr, m_identifier);
    jassert(m_pKindPage != nullptr); // ItemInfo::create refuses other items
    m_pFreeformPage = std::make_unique<ItemInfoFreeformView>(item, getOwner(), getAction(), m_identifier);
    // Both pages are added hidden; showPage() reveals one of them once an item is set.
    if (m_pKindPage != nullptr)
        addChildComponent(*m_pKindPage);
    addChildComponent(*m_pFreeformPage);

    m_pFreeformButton = std::make_unique<CTUTextButton>("FreeForm", "Free Form");
    m_pFreeformButton->setNumState(2);
    m_pFreeformButton->setButtonText("Free Form");
    m_pFreeformButton->setTriggeredOnMouseDown(false);
    m_pFreeformButton->setColour(juce::TextButton::buttonColourId, juce::Colours::red);
    m_pFreeformButton->addListener(this);
    // Added after the pages, the button lies in front of them, although they fill the whole
    // container.
    addAndMakeVisible(*m_pFreeformButton);

    // The size comes last because it triggers resized(), which uses the free-form page and the
    // button. ItemInfo then takes its own size from this one.
    if (m_pKindPage != nullptr)
        setSize(m_pKindPage->getWidth(), m_pKindPage->getHeight());
}

// Both pages are applied, whichever is showing, so edits made before a switch are kept. The kind
// page goes last, so its value would stand for an attribute that both write.
void ItemInfoContent::apply()
{
    if (m_pFreeformPage != nullptr)
        m_pFreeformPage->apply();
    if (m_pKindPage != nullptr)
        m_pKindPage->apply();
}

void ItemInfoContent::showPage(bool freeform)
{
    if (m_pKindPage != nullptr)
        m_pKindPage->setVisible(!freeform);
    m_pFreeformPage->setVisible(freeform);
    m_pFreeformButton->SetState(freeform ? 1 : 0);
    // A change of visibility alone does not make JUCE lay a component out, so both pages are asked
    // directly.
    if (m_pKindPage != nullptr)
        m_pKindPage->resized();
    m_pFreeformPage->resized();
    if (m_pKindPage != nullptr)
        m_pKindPage->update();
}

void ItemInfoContent::onSetItem()
{
    if (m_pKindPage == nullptr || m_pFreeformPage == nullptr)
        return;
    m_pKindPage->setItem(getItem());
    m_pFreeformPage->setItem(getItem());
    auto* gui = GuiManager::sm_pInstance;
    // Without a GuiManager, or with any stored value other than 1, the kind page is shown.
    showPage(gui != nullptr && gui->itemInfoFreeformShown == 1);
}

void ItemInfoContent::buttonClicked(juce::Button* button)
{
    if (button != m_pFreeformButton.get())
        return;
    // State 0 at the click means the kind page is up, so the free-form page is next: 1 is stored
    // and showPage() sets the button to 1. The following click finds 1 and goes back to 0.
    const bool shown = m_pFreeformButton->GetState() == 0;
    if (auto* gui = GuiManager::sm_pInstance)
        gui->itemInfoFreeformShown = shown ? 1 : 0;
    showPage(shown);
}

void ItemInfoContent::resized()
{
    if (m_pKindPage != nullptr)
        m_pKindPage->setBounds(getLocalBounds());
    m_pFreeformPage->setBounds(getLocalBounds());
    // In the row of the main and Cancel buttons, 37 above the bottom edge,
    // however often the container is laid out.
    m_pFreeformButton->setBounds(97, getHeight() - 37, 100, 25);
}

// ---------------------------------------------------------------------------

bool ItemInfo::canShow(CTUItemData* item)
{
    // A further kind accepted here also needs a page in ItemInfoContent::initialize() and an icon
    // name in ItemInfo::initialize(), where whatever is neither song nor effect gets the QXR icon.
    return item != nullptr && (isSong(item) || item->IsEffect() || item->IsQXR());
}

std::unique_ptr<ItemInfo> ItemInfo::create(CTUItemData* item, int owner, int action, const juce::Uuid& identifier)
{
    if (!canShow(item))
        return nullptr;
    return std::make_unique<ItemInfo>(item, owner, action, identifier);
}

ItemInfo::ItemInfo(CTUItemData* item, int owner, int action, const juce::Uuid& identifier)
    : juce::Component("ItemInfo"), ItemInfoBase(item, owner, action, identifier)
{
    // Registration follows the build, so the GuiManager gets a dialog with all its children; the
    // destructor unregisters before they are destroyed.
    initialize(owner, action);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->registerItemInfo(this);
}

ItemInfo::~ItemInfo()
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->unregisterItemInfo(this);
}

void ItemInfo::initialize(int owner, int action)
{
    m_pContent = std::make_unique<ItemInfoContent>(getItem(), owner, action, m_identifier);
    // The content is added first so that the icon, labels and buttons added later lie in front of
    // it.
    addAndMakeVisible(*m_pContent);
    m_pContent->initialize();

    auto* item = getItem();
    const char* iconName = isSong(item) ? "InfoIconSong" : item->IsEffect() ? "InfoIconEffect" : "InfoIconQXR";
    m_pIcon = std::make_unique<juce::ImageComponent>();
    if (auto* resource = CGRVResource::sm_pInstance)
        m_pIcon->setImage(resource->LoadImage(iconName, "png"));
    // Without an image the icon has size 0 by 0, and the title line simply starts at the icon's
    // left edge.
    const auto icon = m_pIcon->getImage();
    m_pIcon->setSize(icon.getWidth(), icon.getHeight());
    addAndMakeVisible(*m_pIcon);

    m_pNameLabel = std::make_unique<CTULabel>("Name", juce::String());
    styleLabel(*m_pNameLabel, FontManager::preferences().boldened(), Tumbra::SelectedColour);
    m_pByLabel = std::make_unique<CTULabel>("By", "by");
    styleLabel(*m_pByLabel, FontManager::preferences(), Tumbra::TextColour);
    m_pAuthorLabel = std::make_unique<CTULabel>("Author", juce::String());
    styleLabel(*m_pAuthorLabel, FontManager::preferences().boldened(), Tumbra::TextColour);
    const auto user = Tumbra::itemInfoUserName();
    const auto author = attribute(item, "Author");
    // Saving and uploading show the logged-in user even if the item names another author; other
    // actions keep the item's author and use the user just when it has none.
    m_pAuthorLabel->setText(author.isEmpty() || action == kActionSave || action == kActionUpload ? user : author,
                            juce::dontSendNotification);
    for (auto* label : { m_pNameLabel.get(), m_pByLabel.get(), m_pAuthorLabel.get() })
        addAndMakeVisible(*label);
    // "by" with nobody after it reads as a sentence cut short.
    m_pByLabel->setVisible(m_pAuthorLabel->getText().isNotEmpty());

    m_pMainButton = std::make_unique<CTUTextButton>("Main", "OK");
    m_pMainButton->setButtonText("OK");
    m_pMainButton->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    m_pMainButton->addListener(this);
    m_pCancelButton = std::make_unique<CTUTextButton>("Cancel", "Cancel");
    m_pCancelButton->setButtonText("Cancel");
    m_pCancelButton->addListener(this);
    if (action == kActionSave)
        m_pMainButton->setButtonText("Save");
    else if (action == kActionUpload)
        m_pMainButton->setButtonText("Upload");
    addAndMakeVisible(*m_pMainButton);
    addAndMakeVisible(*m_pCancelButton);

    // Fills the name label and both pages, so it has to wait until the label and the content
    // exist. The setSize() after it runs resized(), which places every child made above.
    setItem(getItem());
    setSize(m_pContent->getWidth(), m_pContent->getHeight());
}

// Changes the label but not the item. The layout is redone because "by" and the author are placed
// after the name's width.
void ItemInfo::setItemName(const juce::String& name)
{
    m_pNameLabel->setText(name, juce::dontSendNotification);
    resized();
}

void ItemInfo::apply()
{
    m_pContent->apply();
}

void ItemInfo::exit()
{
    // The dialog does not close itself but leaves that to its opener; with no opener of this type
    // nothing happens.
    if (auto* back = dynamic_cast<Tumbra::ItemInfoOpener*>(opener))
        back->exitItemInfo();
}

void ItemInfo::buttonClicked(juce::Button* button)
{
    if (button == m_pMainButton.get())
    {
        // The edits are written before the opener is told, so it finds them in the item.
        apply();
        exit();
    }
    else if (button == m_pCancelButton.get())
    {
        exit();
    }
}

void ItemInfo::onSetItem()
{
    m_pContent->setItem(getItem());
    // A null item leaves the previous name standing.
    if (getItem() != nullptr)
        m_pNameLabel->setText(getItem()->GetName(true), juce::dontSendNotification);
}

void ItemInfo::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    m_pContent->setBounds(0, 0, w, h);
    m_pIcon->setTopLeftPosition(12, 5);
    const int fontHeight = juce::roundToInt(FontManager::preferences().boldened().getHeight());
    // Centres the text's height on the icon: with an icon 30 high at y 5 and a font 16 high, the
    // row is 5 + 7 + 1 = 13.
    const int row = m_pIcon->getY() + (m_pIcon->getHeight() - fontHeight) / 2 + 1;
    // The title line keeps to the dialog: a name too long gives way first,
    // down to half the line, then the author, each cut with an ellipsis by
    // its label.
    const int line = juce::jmax(0, w - kTitleMargin - m_pIcon->getRight());
    const int by = textWidth(*m_pByLabel);
    int author = textWidth(*m_pAuthorLabel);
    // With a line of 344, "by" 30 and a name of 250, an author of 100 leaves the name max(172,
    // 214) = 214 and stays whole. An author of 200 leaves the name max(172, 114) = 172 and is
    // itself cut to 344 - 172 - 30 = 142.
    const int name = juce::jmin(textWidth(*m_pNameLabel), juce::jmax(line / 2, line - by - author));
    author = juce::jmax(0, juce::jmin(author, line - name - by));
    m_pNameLabel->setBounds(m_pIcon->getRight(), row, name, 24);
    m_pByLabel->setBounds(m_pNameLabel->getRight(), row, by, 24);
    m_pAuthorLabel->setBounds(m_pByLabel->getRight(), row, author, 24);
    // The Free Form button in the content ends at x 197 in this same row, so the dialog must be at
    // least 425 wide to keep the main button clear of it.
    m_pMainButton->setBounds(w - 228, h - 37, 100, 25);
    m_pCancelButton->setBounds(w - 129, h - 37, 100, 25);
}
