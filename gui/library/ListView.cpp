/*
 * Runs the library panel, which shows the table of the selected library and replaces it when the
 * selection changes. A click on the local or online tab only changes the selection in the library
 * manager; the manager's callback then leads to update, which has the factory make a new table and
 * swaps it in. A callback on another thread gets there through a posted message. initialize must
 * run first, because update and resized return early until the search box exists. The order box
 * writes its choice to the preferences and is set again from what they hold.
 */
#include "gui/library/ListView.h"

#include "app/core/GRVMessage.h"
#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/library/ListLocal.h"
#include "gui/library/ListOnline.h"
#include "gui/library/ListSearchBox.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TUSearchManager.h"

namespace
{
// Without a resource object this gives an invalid image, which paint checks for before it draws or
// measures a frame piece.
juce::Image loadImage(const char* name)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}

juce::String localized(const char* key)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->GetLocalizedString(key) : juce::String();
}

struct OrderItem
{
    const char* key;
    int id; // the stored order + 1
};
// Listed in the order the box shows them, which is not the order of the stored numbers. A stored 0
// selects identifier 1, "RecentlyPopular", and a stored 2 selects "Top100". The shift by one is
// needed because JUCE keeps identifier 0 for "nothing selected".
constexpr OrderItem kOrderItems[] = { { "Top100", 3 }, { "RecentlyPopular", 1 }, { "RecentlyUploaded", 2 } };

// Must follow the Tab enum: initialize appends one button per name, so a name's position becomes
// the index used with m_apTabs.
constexpr const char* kTabImages[ListView::kNumTabs] = {
    "ListTabButtonLocal",
    "ListTabButtonOnline",
    "ListTabButtoniTunes",
};

// Shared by update and resized so that a new table and a resized one land in the same place. A
// panel of 600 by 500 gives a table of 520 by 406 at (40, 51), which leaves 40 pixels free on the
// right and 43 below.
juce::Rectangle<int> tableBounds(int width, int height)
{
    return { 40, 51, width - 80, height - 94 };
}
} // namespace

// --- the factory ---------------------------------------------------------------

std::unique_ptr<juce::Component> Tumbra::ListFactory::create(CTUListData* library, const juce::Uuid& itemToShow,
                                                            const juce::String& searchWords)
{
    auto* xml = library != nullptr ? library->GetXml() : nullptr;
    if (xml == nullptr || !xml->hasTagName("Library"))
        return nullptr;
    // A missing "Place" reads as an empty string and so ends in the null result. itemToShow
    // reaches the local list only; the online list gets just the search words.
    const auto place = xml->getStringAttribute("Place");
    if (place == "Local")
        return std::make_unique<ListLocal>(library, searchWords, itemToShow);
    if (place == "Online")
        return std::make_unique<ListOnline>(library, searchWords);
    return nullptr;
}

// --- the panel -------------------------------------------------------------------

const char* const ListView::sm_asPlainFrame[kNumFrameImages] = {
    "BackgroundModalTopLeft",    "BackgroundModalTopMiddle",    "BackgroundModalTopRight",
    "BackgroundModalBottomLeft", "BackgroundModalBottomMiddle", "BackgroundModalBottomRight",
    "BackgroundModalMiddleLeft", "BackgroundModalMiddleRight",
};

// Both name tables must keep the order of the FrameImage enum, because initialize loads name i
// into m_aFrame[i] and paint picks the pieces by enum value.
const char* const ListView::sm_asGreyFrame[kNumFrameImages] = {
    "BackgroundModalTopLeftGrey",    "BackgroundModalTopMiddleGrey",    "BackgroundModalTopRightGrey",
    "BackgroundModalBottomLeftGrey", "BackgroundModalBottomMiddleGrey", "BackgroundModalBottomRightGrey",
    "BackgroundModalMiddleLeftGrey", "BackgroundModalMiddleRightGrey",
};

// The two managers are looked up once, here. One that is created later is not picked up, and the
// other methods treat a null pointer as "not there".
ListView::ListView()
    : m_pLibraryManager(CTULibraryManager::sm_pInstance), m_pGuiManager(GuiManager::sm_pInstance)
{
    setName("ListView");
}

// The table goes first: its header layout is saved while it still exists, and the GUI manager's
// pointer is cleared before the table is deleted. That pointer is cleared only if it still names
// this panel's table, so another view's entry is left alone. The null checks also cover a panel
// that was never initialized.
ListView::~ListView()
{
    if (auto* table = dynamic_cast<ListTemplate*>(m_pList.get()))
        table->SaveTableHeaderLayout();
    if (m_pGuiManager != nullptr && m_pList != nullptr && m_pGuiManager->GetMainListView() == m_pList.get())
        m_pGuiManager->SetMainListView(nullptr);
    m_pList.reset();
    // The next panel starts with no words; nobody is told.
    if (auto* search = CTUSearchManager::sm_pInstance)
        search->SetSearchWords({}, false);
    if (m_bRegistered)
    {
        if (m_pGuiManager != nullptr)
            m_pGuiManager->RemoveListener(this);
        if (m_pLibraryManager != nullptr)
            m_pLibraryManager->RemoveListener(this);
    }
    if (m_pOrderBox != nullptr)
        m_pOrderBox->removeListener(this);
    m_pOrderBox.reset();
    m_pCloseButton.reset();
    m_apTabs.clear();
    m_pSearchBox.reset();
}

bool ListView::isiTunes() const
{
    return m_pLibraryManager != nullptr && m_pLibraryManager->GetSelectedLibraryID() == CTULibraryManager::kITunesLibraryID;
}

// Both conditions are needed. With the online library selected but no set list shown, this is the
// ordinary online view, where the local tab stays available.
bool ListView::isSuloSet() const
{
    return m_pLibraryManager != nullptr && m_pLibraryManager->GetSelectedLibraryID() == CTULibraryManager::kTumbraNetID
           && m_pGuiManager != nullptr && m_pGuiManager->isSuloSetListShown();
}

// Call this once, since each run appends another three tabs. The search box is made after the
// buttons and the order box because its presence tells update and resized that they can use all of
// them. Listeners are registered after that, so a callback finds a complete panel.
void ListView::initialize(int GrayColour)
{
    const auto* names = GrayColour == 0 ? sm_asPlainFrame : sm_asGreyFrame;
    for (int i = 0; i < kNumFrameImages; ++i)
        m_aFrame[i] = loadImage(names[i]);

    m_pCloseButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    m_pCloseButton->SetImage(loadImage("CommonButtonClose"), 1);
    addAndMakeVisible(*m_pCloseButton);
    m_pCloseButton->addListener(this);

    for (const auto* name : kTabImages)
    {
        auto* tab = new CTUTextButton(juce::String(), juce::String());
        tab->SetImage(loadImage(name), 2);
        // The tab reacts to the press, not the release. The array then owns the button.
        tab->setTriggeredOnMouseDown(true);
        tab->addListener(this);
        addAndMakeVisible(*tab);
        m_apTabs.add(tab);
    }
    // Decided once: which libraries the overlay offers does not change.
    m_apTabs[kTabLocal]->setVisible(!isiTunes() && !isSuloSet());
    // This gives local and online in the normal view, online alone for the set list, and iTunes
    // alone for the iTunes library. resized reads these flags to place the tabs.
    m_apTabs[kTabOnline]->setVisible(!isiTunes());
    m_apTabs[kTabiTunes]->setVisible(isiTunes());

    m_pOrderBox = std::make_unique<CTUComboBox>(juce::String());
    addAndMakeVisible(*m_pOrderBox);
    m_pOrderBox->m_font = FontManager::preferences();
    m_pOrderBox->setEditableText(false);
    m_pOrderBox->setJustificationType(juce::Justification::centredLeft);
    for (const auto& item : kOrderItems)
        m_pOrderBox->addItem(localized(item.key), item.id);
    m_pOrderBox->setColour(juce::ComboBox::textColourId, Tumbra::TextColour);
    m_pOrderBox->addListener(this);

    m_pSearchBox = std::make_unique<ListSearchBox>();
    addAndMakeVisible(*m_pSearchBox);
    m_pSearchBox->initialize();

    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->AddListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    m_bRegistered = true;
    update(juce::Uuid::null());

    // Going from no size to 1 by 1 makes JUCE call resized, now that the children exist. At this
    // size the table's width, 1 - 80, is negative, and JUCE's setBounds turns it into 0.
    setSize(1, 1);
}

// Builds the table for whatever is selected at the time of the call, so repeated or late calls end
// in the same state. The factory may return null, for example for a folder; the panel then shows
// its frame and controls without a table.
void ListView::update(const juce::Uuid& itemToShow)
{
    if (m_pSearchBox == nullptr)
        return;
    auto* selected = m_pLibraryManager != nullptr ? dynamic_cast<CTUListData*>(m_pLibraryManager->GetSelectedLibrary())
                                                  : nullptr;
    auto* search = CTUSearchManager::sm_pInstance;
    auto table = Tumbra::ListFactory::create(selected, itemToShow,
                                             search != nullptr ? search->GetSearchWords() : juce::String());
    if (auto* list = dynamic_cast<ListTemplate*>(table.get()))
        list->Initialize();

    if (m_pList != nullptr)
        removeChildComponent(m_pList.get());
    // The old table is kept alive until the GUI manager has been given the new one. Deleting it
    // sooner would leave the manager with a pointer to a dead component for a while.
    auto old = std::move(m_pList);
    m_pList = std::move(table);
    if (m_pList != nullptr)
    {
        addAndMakeVisible(*m_pList);
        m_pList->setBounds(tableBounds(getWidth(), getHeight()));
    }
    if (m_pGuiManager != nullptr)
        m_pGuiManager->SetMainListView(m_pList.get());
    old.reset();

    m_pSearchBox->update();

    for (auto* tab : m_apTabs)
        tab->SetState(0);
    // The local tab is the fallback, also when there is no library manager. iTunes is tested
    // first.
    int current = kTabLocal;
    if (isiTunes())
        current = kTabiTunes;
    else if (m_pLibraryManager != nullptr && m_pLibraryManager->GetSelectedLibraryID() == CTULibraryManager::kTumbraNetID)
        current = kTabOnline;
    m_apTabs[current]->SetState(1);
    m_pOrderBox->setVisible(current == kTabOnline);
    selectOrderFromPreferences();
}

// Missing preferences count as order 0, which selects identifier 1. The box is set without a
// notification, as otherwise comboBoxChanged, which calls this method, would be entered again.
void ListView::selectOrderFromPreferences()
{
    auto* preferences = Preferences::sm_pInstance;
    const int order = preferences != nullptr ? preferences->GetIntAttribute(kSearchSection, {}, kOrderAttribute, 0) : 0;
    m_pOrderBox->setSelectedId(order + 1, juce::dontSendNotification);
}

// The editor in use decides which library the local tab stands for: editor 0 gets the effects, any
// other value the QXRs. Without a GUI manager it is the effects.
void ListView::selectProgramLibrary() const
{
    if (m_pLibraryManager == nullptr)
        return;
    const bool qxr = m_pGuiManager != nullptr && m_pGuiManager->getEditor() != 0;
    m_pLibraryManager->SetSelectedLibraryByID(qxr ? CTULibraryManager::kAllQXRsID : CTULibraryManager::kAllEffectsID,
                                              false);
}

// --- listeners -------------------------------------------------------------------

void ListView::buttonClicked(juce::Button* button)
{
    if (button == m_pCloseButton.get())
    {
        // The method returns right after this call and uses no member of the panel afterwards.
        if (m_pGuiManager != nullptr)
            m_pGuiManager->hideAllTemporaryViews(false);
        return;
    }
    // A library that is already selected reports nothing, so the current
    // tab's click leaves the panel as it is.
    if (button == m_apTabs[kTabLocal])
        selectProgramLibrary();
    else if (button == m_apTabs[kTabOnline] && m_pLibraryManager != nullptr)
        m_pLibraryManager->SetSelectedLibraryByID(CTULibraryManager::kTumbraNetID, false);
}

// The choice is stored before the search starts, so that code reading the preference during the
// search finds the new order. Identifier 3 is stored as 2. Reading the value back at the end keeps
// the box in step with the preferences; if there are none, it returns to identifier 1.
void ListView::comboBoxChanged(juce::ComboBox* box)
{
    if (box != m_pOrderBox.get())
        return;
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(kSearchSection, {}, kOrderAttribute, m_pOrderBox->getSelectedId() - 1);
    if (auto* online = dynamic_cast<ListOnline*>(m_pList.get()))
        online->Search();
    selectOrderFromPreferences();
}

void ListView::editorChanged()
{
    selectProgramLibrary();
    // Needed even after the selection call, because a library that was already selected reports
    // nothing and the table would not be rebuilt.
    update(juce::Uuid::null());
}

// The posted message carries no library. update reads the selection when the message arrives, so
// several quick changes all end at the latest one. JUCE drops the message if the panel has been
// deleted by then.
void ListView::OnTULibrarySelectedLibraryChanged(CTULibraryManager*)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        update(juce::Uuid::null());
    else
        postMessage(new CGRVMessage(kSelectedLibraryChanged, 0, 0, this));
}

void ListView::handleMessage(const juce::Message& message)
{
    const auto* grv = dynamic_cast<const CGRVMessage*>(&message);
    if (grv != nullptr && grv->m_iCode == kSelectedLibraryChanged)
        update(juce::Uuid::null());
}

// --- component -------------------------------------------------------------------

void ListView::mouseDown(const juce::MouseEvent& event)
{
    // The position is where the button went down, measured from the panel's top: 408 stays here,
    // 409 is passed on.
    if (event.getMouseDownY() >= kTimelineTop && m_pGuiManager != nullptr)
        m_pGuiManager->mouseEventTraveler(event);
}

void ListView::resized()
{
    if (m_pSearchBox == nullptr)
        return;
    m_pCloseButton->setTopLeftPosition(6, 0);
    m_pOrderBox->setBounds(350, 28, 180, 20);
    m_pSearchBox->setTopLeftPosition(getWidth() - m_pSearchBox->getWidth() - 39, 19);
    // Hidden tabs take no room, so the first visible one starts at 40. With local and online both
    // shown and a local tab 60 wide, online starts at 100.
    int x = 40;
    for (auto* tab : m_apTabs)
        if (tab->isVisible())
        {
            tab->setTopLeftPosition(x, 28);
            x += tab->getWidth();
        }
    if (m_pList != nullptr)
        m_pList->setBounds(tableBounds(getWidth(), getHeight()));
}

void ListView::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // A missing piece counts as size 0, so the edges and the inner area extend into its place
    // instead of the code measuring an invalid image.
    const auto width = [this](int i) { return m_aFrame[i].isValid() ? m_aFrame[i].getWidth() : 0; };
    const auto height = [this](int i) { return m_aFrame[i].isValid() ? m_aFrame[i].getHeight() : 0; };
    const auto draw = [&](int i, int x, int y) {
        if (m_aFrame[i].isValid())
            g.drawImageAt(m_aFrame[i], x, y);
    };
    // Corners are anchored to their own side: a right corner 12 wide in a panel 600 wide is drawn
    // at 588.
    draw(kTopLeft, 0, 0);
    draw(kTopRight, w - width(kTopRight), 0);
    draw(kBottomLeft, 0, h - height(kBottomLeft));
    draw(kBottomRight, w - width(kBottomRight), h - height(kBottomRight));
    // The middle pieces are one-pixel slices, repeated pixel by pixel.
    if (m_aFrame[kTopMiddle].isValid())
        for (int x = width(kTopLeft); x < w - width(kTopRight); ++x)
            g.drawImageAt(m_aFrame[kTopMiddle], x, 0);
    if (m_aFrame[kBottomMiddle].isValid())
        for (int x = width(kBottomLeft); x < w - width(kTopRight); ++x)
            g.drawImageAt(m_aFrame[kBottomMiddle], x, h - height(kBottomLeft));
    if (m_aFrame[kMiddleLeft].isValid())
        for (int y = height(kTopLeft); y < h - height(kBottomLeft); ++y)
            g.drawImageAt(m_aFrame[kMiddleLeft], 0, y);
    if (m_aFrame[kMiddleRight].isValid())
        for (int y = height(kTopRight); y < h - height(kBottomRight); ++y)
            g.drawImageAt(m_aFrame[kMiddleRight], w - width(kTopRight), y);
    g.setColour(juce::Colour(kInsideColour));
    // The inside is what the corner sizes leave over. With corners of 10 by 10, a panel of 600 by
    // 400 fills 580 by 380 at (10, 10).
    g.fillRect(width(kTopLeft), height(kTopLeft), w - width(kTopRight) - width(kTopLeft),
               h - height(kBottomLeft) - height(kTopLeft));
}
