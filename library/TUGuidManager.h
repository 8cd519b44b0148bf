#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

namespace Tumbra
{
// The text form of an identifier: 32 lowercase hexadecimal digits, no
// dashes; the null identifier is 32 zeros.
juce::String IdentifierToText(const juce::Uuid& id);

// Reads the text form back. Anything but exactly 32 hexadecimal digits
// (either case) is no identifier and gives the null one: a malformed text is
// never read as some other identifier.
juce::Uuid IdentifierFromText(const juce::String& text);
} // namespace Tumbra

// The source of new identifiers for library items, lists and programs.
class CTUGuidManager : public CGRVSingleton<CTUGuidManager>
{
public:
    // A new random (version 4) identifier, never equal to the one handed out
    // before it. Any thread; callers are serialised by the class lock.
    juce::Uuid GenerateNewID();

    // GenerateNewID through the application's manager, or through one made
    // for this call when the application has none.
    static juce::Uuid NewID();

private:
    friend class CGRVSingleton<CTUGuidManager>;
    CTUGuidManager();

    juce::Uuid m_lastID;
};
