/*
 * Holds the parsed update feed and presents its visible items as table rows. setDataSource parses
 * a feed and hides what does not apply here; until it has run there are no rows. The readers and
 * the tick setter take a row number, which itemIndexOfRow turns into an item index.
 */
#include "updater/feed/RssDataSource.h"

#include "updater/feed/LocalVersion.h"

CRssDataSource::~CRssDataSource() = default;

void CRssDataSource::setDataSource(const juce::XmlElement* root)
{
    m_pParser.reset();
    m_pParser = std::make_unique<CNRURssParser>(root);

    // The flags are the model's own state; a feed that carries attributes of
    // those names must not decide what is shown or ticked.
    for (int i = m_pParser->numItems(); --i >= 0;)
    {
        auto* item = m_pParser->getItem(i);
        item->removeAttribute(CNRURssParser::kVisible);
        item->removeAttribute(CNRURssParser::kTicked);
    }

    for (int i = m_pParser->numItems(); --i >= 0;)
    {
        // Hides items for another platform and those not installed or not newer. The version store
        // must be loaded by now, since the result is kept as a flag.
        if (!m_pParser->itemCategoryAt(i).equalsIgnoreCase(kPlatformCategory)
            || CLocalVersion::compareWithLatest(m_pParser->itemTitleAt(i), m_pParser->itemEnclosureVersionAt(i)))
            m_pParser->setItemVisibleAt(i, false);
    }
}

int CRssDataSource::getNumItems()
{
    return m_pParser != nullptr ? m_pParser->getVisibleItemIndexes().size() : 0;
}

int CRssDataSource::itemIndexOfRow(int row) const
{
    if (m_pParser == nullptr)
        return -1;
    // With visible indexes 0, 2 and 3, row 1 is item 2 and row 3 gives -1.
    const auto rows = m_pParser->getVisibleItemIndexes();
    return juce::isPositiveAndBelow(row, rows.size()) ? rows[row] : -1;
}

juce::String CRssDataSource::getItemContentAt(const juce::String& column, int row)
{
    // An index of 0 or more also guarantees that the parser exists.
    const int index = itemIndexOfRow(row);
    if (index < 0)
        return {};
    if (column == "title")
        return m_pParser->itemTitleAt(index);
    if (column == "description")
        return m_pParser->itemDescriptionAt(index);
    if (column == "version")
        return m_pParser->itemEnclosureVersionAt(index);
    if (column == "size")
        return m_pParser->itemEnclosureLengthAt(index);
    if (column == "url")
        return m_pParser->itemEnclosureUrlAt(index);
    if (column == "date")
        return m_pParser->itemPubDateAt(index);
    return {};
}

juce::String CRssDataSource::getItemAttributeAt(const juce::String& name, int row)
{
    const int index = itemIndexOfRow(row);
    if (index < 0)
        return {};
    if (name == CNRURssParser::kVisible)
        return juce::String(m_pParser->itemVisibleAt(index));
    if (name == CNRURssParser::kTicked)
        return juce::String(m_pParser->itemTickedAt(index));
    return {};
}

void CRssDataSource::setAdditionalItemAttribute(int row, const juce::String& name, const juce::String& value)
{
    const int index = itemIndexOfRow(row);
    // Ticking is the one change accepted; other names and rows out of range are ignored. Text
    // without a leading number reads as 0 and unticks.
    if (index >= 0 && name == CNRURssParser::kTicked)
        m_pParser->setItemTickedAt(index, value.getIntValue() != 0);
}
