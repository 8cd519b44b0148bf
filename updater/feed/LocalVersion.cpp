/*
 * Decides whether an offered version is newer than the recorded one: the installed text is read
 * from the shared CVersion instance, both texts are split at the dots, and the first unequal
 * component settles it.
 */
#include "updater/feed/LocalVersion.h"

#include "foundation/GRVNumberText.h"
#include "foundation/GRVPath.h"
#include "foundation/Version.h"

namespace
{
// A component's leading integer after trimming: "05" is 5, "10b" is 10 and
// "beta" is 0.
int componentValue(const juce::StringArray& parts, int index)
{
    return index < parts.size() ? CGRVNumberText::ReadInteger(parts[index].trim()) : 0;
}
} // namespace

juce::String CLocalVersion::getLocalVersionString(const juce::String& productName)
{
    const auto key = productName.removeCharacters(" ");
    // Without a store the version reads as empty, so the package counts as not installed.
    if (CVersion::sm_pInstance == nullptr)
        return {};
    return CVersion::sm_pInstance->GetStringAttribute(key, {});
}

bool CLocalVersion::compareWithLatest(const juce::String& productName, const juce::String& latestVersion)
{
    const auto installed = CGRVStringAssistance::split(getLocalVersionString(productName).trim(), ".");
    const auto latest = CGRVStringAssistance::split(latestVersion.trim(), ".");
    if (installed.isEmpty())
        return true;

    const int count = juce::jmax(installed.size(), latest.size());
    for (int i = 0; i < count; ++i)
    {
        const int offered = componentValue(latest, i);
        const int local = componentValue(installed, i);
        // Offered 3.10 against installed 3.9: the 3s tie, then 10 < 9 is false, so it is offered.
        if (offered != local)
            return offered < local;
    }
    return true;
}
