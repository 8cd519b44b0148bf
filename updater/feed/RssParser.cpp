#include "updater/feed/RssParser.h"

#include "foundation/GRVResource.h"

CRssParser::CRssParser(const juce::XmlElement* document)
    : m_pDocument(document != nullptr ? std::make_unique<juce::XmlElement>(*document) : createBasicRss())
{
}

CRssParser::~CRssParser() = default;

std::unique_ptr<juce::XmlElement> CRssParser::createBasicRss()
{
    auto rss = std::make_unique<juce::XmlElement>("rss");
    rss->setAttribute("version", "2.0");
    rss->createNewChildElement("channel");
    return rss;
}

juce::XmlElement* CRssParser::channel() const
{
    return m_pDocument->getChildByName("channel");
}

int CRssParser::numItems() const
{
    const auto* feed = channel();
    if (feed == nullptr)
        return 0;
    int count = 0;
    for (const auto* item : feed->getChildWithTagNameIterator("item"))
    {
        juce::ignoreUnused(item);
        ++count;
    }
    return count;
}

juce::XmlElement* CRssParser::itemElement(int index) const
{
    auto* feed = channel();
    if (feed == nullptr || index < 0)
        return nullptr;
    for (auto* item : feed->getChildWithTagNameIterator("item"))
        if (index-- == 0)
            return item;
    return nullptr;
}

juce::String CRssParser::childText(int index, juce::StringRef childName) const
{
    const auto* item = itemElement(index);
    const auto* child = item != nullptr ? item->getChildByName(childName) : nullptr;
    return child != nullptr ? child->getAllSubText() : juce::String();
}

juce::String CRssParser::enclosureAttribute(int index, juce::StringRef name) const
{
    const auto* item = itemElement(index);
    const auto* enclosure = item != nullptr ? item->getChildByName("enclosure") : nullptr;
    return enclosure != nullptr ? enclosure->getStringAttribute(name) : juce::String();
}

juce::String CRssParser::itemTitleAt(int index) const { return childText(index, "title"); }
juce::String CRssParser::itemEnclosureUrlAt(int index) const { return enclosureAttribute(index, "url"); }
juce::String CRssParser::itemEnclosureVersionAt(int index) const { return enclosureAttribute(index, "sparkle:version"); }
juce::String CRssParser::itemEnclosureLengthAt(int index) const { return enclosureAttribute(index, "length"); }
juce::String CRssParser::itemDescriptionAt(int index) const { return childText(index, "description"); }
juce::String CRssParser::itemCategoryAt(int index) const { return childText(index, "category"); }
juce::String CRssParser::itemPubDateAt(int index) const { return childText(index, "pubDate"); }

CNRURssParser::CNRURssParser(const juce::XmlElement* document) : CRssParser(document)
{
}

juce::String CNRURssParser::itemDescriptionAt(int index) const
{
    juce::String language;
    if (CGRVResource::sm_pInstance != nullptr)
        language = CGRVResource::sm_pInstance->GetLocalizedString("Common_Language");
    return itemDescriptionAt(index, language);
}

juce::String CNRURssParser::itemDescriptionAt(int index, const juce::String& language) const
{
    auto text = descriptionIn(index, language);
    return text.isNotEmpty() ? text : descriptionIn(index, "en");
}

juce::String CNRURssParser::descriptionIn(int index, const juce::String& language) const
{
    const auto* item = itemElement(index);
    if (item == nullptr)
        return {};
    for (const auto* description : item->getChildWithTagNameIterator("description"))
        if (description->getStringAttribute("lang") == language)
            return description->getAllSubText();
    return {};
}

juce::XmlElement* CNRURssParser::getItem(int index) const
{
    return itemElement(index);
}

int CNRURssParser::flagAt(int index, const char* name) const
{
    const auto* item = itemElement(index);
    if (item == nullptr)
        return 0;
    return item->hasAttribute(name) ? item->getIntAttribute(name) : 1;
}

void CNRURssParser::setFlagAt(int index, const char* name, bool value)
{
    if (auto* item = itemElement(index))
        item->setAttribute(name, value ? 1 : 0);
}

void CNRURssParser::setItemVisibleAt(int index, bool visible) { setFlagAt(index, kVisible, visible); }
void CNRURssParser::setItemTickedAt(int index, bool ticked) { setFlagAt(index, kTicked, ticked); }
int CNRURssParser::itemVisibleAt(int index) const { return flagAt(index, kVisible); }
int CNRURssParser::itemTickedAt(int index) const { return flagAt(index, kTicked); }

juce::Array<int> CNRURssParser::getVisibleItemIndexes() const
{
    juce::Array<int> indexes;
    const int count = numItems();
    for (int i = 0; i < count; ++i)
        if (itemVisibleAt(i) == 1)
            indexes.add(i);
    return indexes;
}
