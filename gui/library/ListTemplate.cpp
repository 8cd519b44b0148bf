/*
 * Gives the library tables their common behaviour on top of what a derived class supplies: its
 * table, shown list, original list and names. Rows, icons and selection are read through the shown
 * list, while the header layout is stored with the original list. Column lookups find nothing
 * until LoadListDescription has run. The picture over an empty table keeps itself moving:
 * paintOverChildren starts the timer, each tick repaints, and a paint with rows present stops it.
 * The icons and the spinner's state are shared by all tables.
 */
#include "gui/library/ListTemplate.h"

#include "app/core/TUUtilities.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUTableListBox.h"
#include "library/TULibData.h"

#include <cmath>

namespace
{
// Without a resource object this gives an invalid image, which the painting code tests for before
// drawing.
juce::Image loadImage(const char* name)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}
} // namespace

// --- icons -----------------------------------------------------------------

const char* const ListTemplate::CIconImageCache::sm_asImageName[kNumImages] = {
    "ListIconSong", "ListIconEffect", "ListIconQXR", "ListIconLocal", "ListIconOnline",
};

// Created by the first table and deleted by JUCE at shut-down, not by a table.
ListTemplate::CIconImageCache* ListTemplate::sm_pIconImageCache = nullptr;
int ListTemplate::color = 150;
bool ListTemplate::d = false;

ListTemplate::CIconImageCache::CIconImageCache()
{
    for (int i = 0; i < kNumImages; ++i)
        m_aImages[i] = loadImage(sm_asImageName[i]);
}

ListTemplate::CIconImageCache::~CIconImageCache()
{
    // Painting tests this pointer, so a table drawn after the cache is gone shows no icons instead
    // of reading freed images. The comparison keeps another instance from clearing the pointer to
    // the cache in use.
    if (sm_pIconImageCache == this)
        sm_pIconImageCache = nullptr;
}

// --- construction ----------------------------------------------------------

ListTemplate::ListTemplate()
    : m_pLibraryManager(CTULibraryManager::sm_pInstance),
      m_pSearchManager(CTUSearchManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_searchId(juce::Uuid::null())
{
    if (sm_pIconImageCache == nullptr)
        sm_pIconImageCache = new CIconImageCache();
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->AddListener(this);
    if (m_pSearchManager != nullptr)
        m_pSearchManager->AddListener(this);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
}

ListTemplate::~ListTemplate()
{
    // The listeners come off the same managers they were added to, through pointers taken at
    // construction, so those managers have to outlive the table.
    stopTimer();
    if (m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    if (m_pSearchManager != nullptr)
        m_pSearchManager->RemoveListener(this);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->RemoveListener(this);
}

void ListTemplate::LoadListDescription()
{
    auto* resource = CGRVResource::sm_pInstance;
    // Replacing the document frees the old tree. m_pColumnDescription and the pointers in
    // m_columnsById point into it, so they are renewed in the same call; without the resource or
    // the section, column lookups answer empty or false.
    m_pListDescription.reset(resource != nullptr ? resource->LoadXml("List", "xml") : nullptr);
    auto* section = m_pListDescription != nullptr ? m_pListDescription->getChildByName(GetTableName()) : nullptr;
    m_pColumnDescription = section != nullptr ? section->getChildByName("Columns") : nullptr;
    m_columnsById.clear();
    if (m_pColumnDescription != nullptr)
        for (auto* column : m_pColumnDescription->getChildWithTagNameIterator("Column"))
            m_columnsById.emplace_back(column->getIntAttribute("ID", -1), column);
}

// --- rows ------------------------------------------------------------------

CTULibData* ListTemplate::GetChild(int row)
{
    auto* list = GetSourceList();
    return list != nullptr ? list->GetChild(row) : nullptr;
}

CTUItemData* ListTemplate::GetItem(int row)
{
    // Null both for a row without a child and for a child that is not an item, so one test covers
    // both.
    return dynamic_cast<CTUItemData*>(GetChild(row));
}

juce::XmlElement* ListTemplate::GetChildXml(int row)
{
    auto* child = GetChild(row);
    return child != nullptr ? child->GetXml() : nullptr;
}

bool ListTemplate::isSearching()
{
    return m_pSearchManager != nullptr && m_pSearchManager->IsSearching() != 0;
}

// --- column lookups --------------------------------------------------------

const juce::XmlElement* ListTemplate::FindColumn(int columnId) const
{
    // A column without an ID is stored under -1; this test keeps a lookup of -1 from matching it.
    if (columnId <= 0)
        return nullptr;
    for (const auto& [id, column] : m_columnsById)
        if (id == columnId)
            return column;
    return nullptr;
}

juce::String ListTemplate::GetColumnString(int columnId, const juce::String& attribute) const
{
    const auto* column = FindColumn(columnId);
    return column != nullptr ? column->getStringAttribute(attribute) : juce::String();
}

bool ListTemplate::GetColumnBoolValue(int columnId, const juce::String& attribute) const
{
    const auto* column = FindColumn(columnId);
    return column != nullptr && column->getBoolAttribute(attribute, false);
}

// --- selection -------------------------------------------------------------

juce::SparseSet<int> ListTemplate::GetSelectedRows()
{
    auto* table = GetTable();
    return table != nullptr ? table->getSelectedRows() : juce::SparseSet<int>();
}

void ListTemplate::ClearRowSelection()
{
    // Announces the change, unlike RestoreSelectedRows, which clears silently.
    if (auto* table = GetTable())
        table->setSelectedRows({}, juce::sendNotification);
}

void ListTemplate::SaveSelectedRows()
{
    const juce::ScopedLock lock(m_mLock);
    auto* list = GetSourceList();
    if (list == nullptr)
        return;
    // The flags of all originals are cleared first, so rows deselected since the last save do not
    // stay marked.
    for (int i = 0; i < list->GetNumChildren(); ++i)
        if (auto* original = list->GetChild(i)->GetOriginal(true))
            original->SetFlags(0);
    const auto rows = GetSelectedRows();
    // The set's size counts selected rows and its index gives the row number: with rows 2 and 5
    // selected, size is 2 and rows[1] is 5.
    for (int i = 0; i < rows.size(); ++i)
        if (auto* child = list->GetChild(rows[i]))
            if (auto* original = child->GetOriginal(true))
                original->SetFlags(1);
}

// Leaves the table without a selection; the flags on the originals stay as SaveSelectedRows set
// them.
void ListTemplate::RestoreSelectedRows()
{
    const juce::ScopedLock lock(m_mLock);
    // Clearing refreshes every shown row's cells again: only when needed.
    if (auto* table = GetTable(); table != nullptr && table->getNumSelectedRows() > 0)
        table->setSelectedRows({}, juce::dontSendNotification);
}

// --- header layout ---------------------------------------------------------

void ListTemplate::SaveTableHeaderLayout()
{
    auto* original = GetOriginalSourceList();
    auto* table = GetTable();
    auto* xml = original != nullptr ? original->GetXml() : nullptr;
    if (xml == nullptr || table == nullptr)
        return;
    xml->setAttribute("TableHeaderLayout", table->getHeader().toString());
    // A proportion from 0 at the top to 1 at the bottom, not a row number: saved at 0.5, a list
    // that has since doubled reopens near its new middle.
    xml->setAttribute("VerticalPosition", table->getVerticalPosition());
}

void ListTemplate::RestoreTableHeaderLayout()
{
    auto* original = GetOriginalSourceList();
    auto* table = GetTable();
    auto* xml = original != nullptr ? original->GetXml() : nullptr;
    if (xml == nullptr || table == nullptr)
        return;
    auto& header = table->getHeader();
    const auto layout = xml->getStringAttribute("TableHeaderLayout");
    // A list whose layout was never saved leaves the header as it is.
    if (layout.isNotEmpty())
        header.restoreFromString(layout);
    // Fixed-width columns always come back at their designed width.
    if (m_pColumnDescription != nullptr)
        for (auto* column : m_pColumnDescription->getChildWithTagNameIterator("Column"))
        {
            const int id = column->getIntAttribute("ID", -1);
            // Passing false makes the index count hidden columns too, so they are also reset; a
            // column left out of the header gives -1 and is passed over. The fallback width of 100
            // matches the one in ListTables::addColumns.
            if (id > 0 && !column->getBoolAttribute("Resizable", false) && header.getIndexOfColumnId(id, false) >= 0)
                header.setColumnWidth(id, column->getIntAttribute("Width", 100));
        }
    table->setVerticalPosition(xml->getDoubleAttribute("VerticalPosition", 0.0));
}

// --- icon cells ------------------------------------------------------------

void ListTemplate::PaintCellType(juce::Graphics& g, int row, int width, int height, bool)
{
    auto* item = GetItem(row);
    if (item == nullptr || sm_pIconImageCache == nullptr)
        return;
    int index = -1;
    if (item->GetType() == "Music")
        index = CIconImageCache::kSong;
    else if (item->IsEffect())
        index = CIconImageCache::kEffect;
    else if (item->IsQXR())
        index = CIconImageCache::kQXR;
    // An item of none of these kinds leaves its cell blank.
    if (index < 0)
        return;
    const auto& image = sm_pIconImageCache->m_aImages[index];
    if (image.isValid())
        g.drawImageAt(image, (width - image.getWidth()) / 2, (height - image.getHeight()) / 2);
}

void ListTemplate::PaintCellPlace(juce::Graphics& g, int row, int width, int height, bool)
{
    auto* child = GetChild(row);
    auto* xml = child != nullptr ? child->GetXml() : nullptr;
    if (xml == nullptr || sm_pIconImageCache == nullptr)
        return;
    // Any place other than "Online", a missing attribute included, gets the local icon.
    const auto& image = sm_pIconImageCache->m_aImages[xml->getStringAttribute("Place") == "Online"
                                                          ? CIconImageCache::kOnline
                                                          : CIconImageCache::kLocal];
    if (!image.isValid())
        return;
    // The icon is scaled to a square one pixel short of the cell's smaller side all round: a 60 by
    // 20 cell gives side 18 at x 21, y 1.
    const int side = juce::jmin(width, height) - 2;
    // JUCE draws images with the opacity of the current colour, so one left translucent would fade
    // the icon.
    g.setOpacity(1.0f);
    g.drawImage(image, (width - side) / 2, (height - side) / 2, side, side, 0, 0, image.getWidth(),
                image.getHeight());
}

// --- painting --------------------------------------------------------------

void ListTemplate::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kBackgroundColour));
}

void ListTemplate::paintOverChildren(juce::Graphics& g)
{
    auto* table = GetTable();
    if (table == nullptr)
        return;
    if (table->getNumRows() > 0)
    {
        stopTimer();
        return;
    }
    const int width = getWidth();
    const int height = getHeight();
    // Runs after the children have painted, so this opaque fill hides the empty table beneath.
    g.fillAll(juce::Colour(kBackgroundColour));
    const auto text = CTUUtilities::TranslateLinefeed(GetStringForEmptyLibrary());
    g.setFont(FontManager::defaultFont(15.0f).boldened());
    g.setColour(Tumbra::TextColour);
    g.drawFittedText(text, 0, 115, width, height - 115, juce::Justification::centred, 8);

    // The first paint over an empty table shows only the text and starts the timer; the spinner or
    // picture waits for a later paint, so a table filled before then shows neither.
    if (!isTimerRunning())
    {
        startTimer(kOverlayPeriodMs);
        return;
    }
    if (isSearching())
        drawSpinner(g);
    else if (text.isNotEmpty())
    {
        // Reached only when no search runs; a table with no text for its empty state gets no
        // picture either.
        const auto image = loadImage("IconNotFound");
        if (image.isValid())
            g.drawImageAt(image, (width - image.getWidth()) / 2, (height - image.getHeight()) / 2 - 20);
    }
}

void ListTemplate::drawSpinner(juce::Graphics& g)
{
    const float cx = static_cast<float>(getWidth()) / 2.0f;
    const float cy = static_cast<float>(getHeight() - 35) / 2.0f;
    // The spokes stand about 30 degrees apart, a dozen or so to a turn.
    for (double a = 0.0; a < 6.28; a += 0.5233333333333333)
    {
        // From 150 the level climbs by 20 to 250, turns there because it has reached 235, falls to
        // 110, turns again and so stays within a byte. That cycle takes 14 spokes, more than one
        // turn draws, so each repaint begins at another level and the wheel seems to rotate.
        color += d ? -20 : 20;
        if (color >= 235 && !d)
            d = true;
        else if (d && color <= 119)
            d = false;
        const auto level = static_cast<juce::uint8>(color & 0xFF);
        g.setColour(juce::Colour(level, level, level));
        const auto c = static_cast<float>(std::cos(a));
        const auto s = static_cast<float>(std::sin(a));
        g.drawLine(cx + 20.0f * c, cy + 20.0f * s, cx + 40.0f * c, cy + 40.0f * s, 6.0f);
    }
}
