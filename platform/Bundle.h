#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// An application bundle: a folder "<Name>.app" holding "Contents/MacOS/<Name>"
// (the executable) and "Contents/Resources" (what ships with the program,
// with localized resources in "<language>.lproj" sub-folders).
class Bundle
{
public:
    explicit Bundle(juce::File folder);

    // The bundle of the running program: the ".app" folder around the
    // executable when it lies in "Contents/MacOS", otherwise the executable's
    // own folder. Tests point it elsewhere with setMainBundleFolder.
    static Bundle main();

    // Makes main() answer with the given folder (an empty path restores the
    // bundle around the executable).
    static void setMainBundleFolder(const juce::File& folder);

    const juce::File& folder() const noexcept { return m_folder; }
    juce::File resourcesFolder() const;

    // The file of the resource "<name>.<type>" (just "<name>" for an empty
    // type): first in the resources folder itself, then in the language
    // folders of the user's preferred languages, then in "en.lproj" and
    // "Base.lproj". A non-existent file when none has it.
    juce::File findResource(const juce::String& name, const juce::String& type) const;

private:
    juce::File m_folder;
};

// The user's preferred languages, most preferred first, as ISO 639 codes
// ("en", "ja"), from $LANGUAGE, $LC_ALL, $LC_MESSAGES and $LANG.
juce::StringArray preferredLanguages();
} // namespace platform
