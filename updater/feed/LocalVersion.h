#pragma once

#include <juce_core/juce_core.h>

// Whether a package of the update feed is newer than what is installed here.
// The installed versions are those the main application records in the
// installed-versions store, one attribute per product key; the store must be
// pointed at the shared file and loaded before the first question.
class CLocalVersion
{
public:
    // The installed version recorded under the product name with every blank
    // removed ("Tumbra USB Driver" reads "TumbraUSBDriver"); empty when none.
    static juce::String getLocalVersionString(const juce::String& productName);

    // True when the package is not to be offered: nothing is installed under
    // the product's key, or the installed version is the same as or newer
    // than latestVersion. Versions compare numerically component by
    // component, missing components counting as 0 (3.05 equals 3.5.0).
    static bool compareWithLatest(const juce::String& productName, const juce::String& latestVersion);
};
