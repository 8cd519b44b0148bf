/*
 * Reads statuses, messages and found items from an answer tree. The root is never null: without an
 * answer an empty "dummy" element stands in, so the lookups need no null check and fall through to
 * their missing-child results.
 */
#include "gui/library/online/TUTumbraNetAPIParser.h"

#include <limits>

namespace
{
// A decimal integer, nothing else around it but blanks; 0 otherwise (also
// beyond the range of int).
int strictDecimal(const juce::String& text)
{
    // At most ten digits are let through, which fits in 64 bits, so the range check below sees the
    // true value. "2147483648" has ten digits but exceeds int and gives 0, as does "201x". Leading
    // zeros count towards the ten.
    const auto trimmed = text.trim();
    auto digits = trimmed;
    if (digits.startsWithChar('-') || digits.startsWithChar('+'))
        digits = digits.substring(1);
    if (digits.isEmpty() || digits.length() > 10 || !digits.containsOnly("0123456789"))
        return 0;
    const auto value = trimmed.getLargeIntValue();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}
} // namespace

CTUTumbraNetAPIParser::CTUTumbraNetAPIParser(const juce::XmlElement* answer)
    : m_pRoot(answer != nullptr ? std::make_unique<juce::XmlElement>(*answer)
                                : std::make_unique<juce::XmlElement>("dummy"))
{
}

CTUTumbraNetAPIParser::CTUTumbraNetAPIParser(std::unique_ptr<juce::XmlElement> answer)
    : m_pRoot(answer != nullptr ? std::move(answer) : std::make_unique<juce::XmlElement>("dummy"))
{
}

CTUTumbraNetAPIParser::~CTUTumbraNetAPIParser() = default;

juce::String CTUTumbraNetAPIParser::apiVersion()
{
    return m_pRoot->getStringAttribute("version");
}

int CTUTumbraNetAPIParser::getStatus(const juce::String& tag)
{
    const auto* element = m_pRoot->getChildByName(tag);
    // A missing child and a bad status differ: no "auth" element reads as 403, while an "auth"
    // element without a status reads as 0.
    if (element == nullptr)
        return ConnectionProblem;
    return strictDecimal(element->getStringAttribute("status"));
}

juce::String CTUTumbraNetAPIParser::getMessage(const juce::String& tag)
{
    const auto* element = m_pRoot->getChildByName(tag);
    return element != nullptr ? element->getStringAttribute("message") : juce::String();
}

juce::XmlElement* CTUTumbraNetAPIParser::searchResults()
{
    auto* element = m_pRoot.get();
    // Each step searches the child found by the one before. An answer with "search" and "results"
    // but no "items" ends in null, not in the last element found. The pointer is valid only as
    // long as this reader lives, and the caller must not delete it.
    for (const char* step : {"search", "results", "items"})
    {
        element = element->getChildByName(step);
        if (element == nullptr)
            return nullptr;
    }
    return element;
}

int CTUTumbraNetAPIParser::postStatus() { return getStatus("post"); }
int CTUTumbraNetAPIParser::authStatus() { return getStatus("auth"); }
juce::String CTUTumbraNetAPIParser::postMessage() { return getMessage("post"); }
juce::String CTUTumbraNetAPIParser::authMessage() { return getMessage("auth"); }
