#pragma once

#include "foundation/GRVNumberText.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// How the program items read and write the values of their XML form: child
// tags match without regard to case (the first match counts), attribute
// names match exactly, numbers go through the one formatter. A value that is
// absent, or a real that is not finite, reads as missing.
namespace Tumbra::ItemXml
{
inline const juce::XmlElement* findChild(const juce::XmlElement& parent, const juce::String& tag)
{
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}

// The first child with the tag, or a new one appended as the last child.
inline juce::XmlElement& findOrAppendChild(juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return *child;
    return *parent.createNewChildElement(tag);
}

inline std::optional<int> readInteger(const juce::XmlElement& element, const juce::String& name)
{
    if (!element.hasAttribute(name))
        return std::nullopt;
    return CGRVNumberText::ReadInteger(element.getStringAttribute(name));
}

inline std::optional<double> readReal(const juce::XmlElement& element, const juce::String& name)
{
    if (!element.hasAttribute(name))
        return std::nullopt;
    return CGRVNumberText::ReadReal(element.getStringAttribute(name));
}

inline std::optional<bool> readBool(const juce::XmlElement& element, const juce::String& name)
{
    if (!element.hasAttribute(name))
        return std::nullopt;
    return CGRVNumberText::ReadBool(element.getStringAttribute(name));
}

// Setting an attribute that exists replaces its value in place; a new one
// goes after the element's existing attributes.
inline void writeInteger(juce::XmlElement& element, const juce::String& name, int value)
{
    element.setAttribute(name, CGRVNumberText::FormatInteger(value));
}

inline void writeReal(juce::XmlElement& element, const juce::String& name, double value)
{
    element.setAttribute(name, CGRVNumberText::FormatReal(value));
}

inline void writeBool(juce::XmlElement& element, const juce::String& name, bool value)
{
    element.setAttribute(name, CGRVNumberText::FormatBool(value));
}
// Writes "Type" from an item kind: the kind's entry of the table, an empty
// text for a kind the table does not hold.
template <std::size_t N>
void writeItemType(juce::XmlElement* item, int kind, const char* const (&types)[N])
{
    if (item == nullptr)
        return;
    const bool known = kind >= 0 && static_cast<std::size_t>(kind) < N;
    item->setAttribute("Type", known ? types[kind] : "");
}
} // namespace Tumbra::ItemXml
