#pragma once

#include "library/TULibData.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace tumbra::test
{
// Releases the caller's reference on a library node.
struct ReleaseNode
{
    void operator()(CTULibData* node) const
    {
        if (node != nullptr)
            node->Release();
    }
};
template <typename T>
using NodeRef = std::unique_ptr<T, ReleaseNode>;

// A node of the item's class made over the element text.
template <typename Item>
NodeRef<Item> makeItem(const juce::String& xml)
{
    const auto element = juce::parseXML(xml);
    return NodeRef<Item>(new Item(*element));
}

// The tags of an element's children, in order, joined by blanks.
inline juce::String childTags(const juce::XmlElement& element)
{
    juce::StringArray tags;
    for (const auto* child : element.getChildIterator())
        tags.add(child->getTagName());
    return tags.joinIntoString(" ");
}

// An element's attribute names, in order, joined by blanks.
inline juce::String attributeNames(const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add(element.getAttributeName(i));
    return names.joinIntoString(" ");
}
} // namespace tumbra::test
