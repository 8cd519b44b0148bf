#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads the items of an RSS 2.0 document: the "item" children of the root's
// first "channel", numbered from 0 in document order. A missing channel,
// item, child element or attribute reads as empty text.
class CRssParser
{
public:
    // Keeps a deep copy of the document; without one, the empty feed
    // (createBasicRss).
    explicit CRssParser(const juce::XmlElement* document = nullptr);
    virtual ~CRssParser();

    // The text (every descendant's text joined, untrimmed) of the item's
    // first "title", "description", "category" or "pubDate" child, or the
    // enclosure's "url", "sparkle:version" or "length" attribute.
    virtual juce::String itemTitleAt(int index) const;
    virtual juce::String itemEnclosureUrlAt(int index) const;
    virtual juce::String itemEnclosureVersionAt(int index) const;
    virtual juce::String itemEnclosureLengthAt(int index) const;
    virtual juce::String itemDescriptionAt(int index) const;
    virtual juce::String itemCategoryAt(int index) const;
    virtual juce::String itemPubDateAt(int index) const;

    int numItems() const;

    // An element "rss" with version "2.0" and one empty "channel".
    static std::unique_ptr<juce::XmlElement> createBasicRss();

protected:
    juce::XmlElement* itemElement(int index) const;
    juce::String childText(int index, juce::StringRef childName) const;

private:
    juce::XmlElement* channel() const;
    juce::String enclosureAttribute(int index, juce::StringRef name) const;

    std::unique_ptr<juce::XmlElement> m_pDocument;
};

// The updater's reading of the feed: per-item "visible" and "ticked" flags,
// kept as attributes on the items of the parser's own copy, and the
// description in the user's language.
class CNRURssParser : public CRssParser
{
public:
    explicit CNRURssParser(const juce::XmlElement* document = nullptr);

    // The description in the language of the key "Common_Language", falling
    // back to "en" when there is none or its text is empty.
    juce::String itemDescriptionAt(int index) const override;
    // The first description whose "lang" is exactly language, else "en".
    juce::String itemDescriptionAt(int index, const juce::String& language) const;

    juce::XmlElement* getItem(int index) const;

    // Written as 1 or 0; an index beyond the last item is ignored.
    void setItemVisibleAt(int index, bool visible);
    void setItemTickedAt(int index, bool ticked);

    // 1 for an item without the flag, 0 for an index beyond the last item.
    int itemVisibleAt(int index) const;
    int itemTickedAt(int index) const;

    // The item indexes whose "visible" reads 1, in document order.
    juce::Array<int> getVisibleItemIndexes() const;

    static constexpr const char* kVisible = "visible";
    static constexpr const char* kTicked = "ticked";

private:
    int flagAt(int index, const char* name) const;
    void setFlagAt(int index, const char* name, bool value);
    juce::String descriptionIn(int index, const juce::String& language) const;
};
