/*
 * Builds the inputs of the updater tests: an RSS text made from a list of packages, and the
 * installed-versions file below the folder that XDG_DATA_HOME names. A test changes the fields it
 * cares about in a default item and hands the list to feedText, while the installed side is
 * written separately, so a case is the difference between the two. Values are pasted in without
 * escaping on both paths, so they must already be valid XML text.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace tumbra::test
{
// One package of a test feed, with everything the model reads.
struct FeedItem
{
    // The defaults describe a Mac package one step newer than the 3.05.0 that the fixtures record,
    // so an untouched item is offered.
    std::string title = "Tumbra";
    std::string category = "Mac";
    std::string version = "3.05.1";
    std::string url = "http://127.0.0.1/packages/Tumbra-3.05.1.dmg";
    std::string length = "1536000";
    std::string date = "2012-05-10 10:00:00";
    std::vector<std::pair<std::string, std::string>> descriptions = { { "en", "Fixes." } };
};

inline std::string feedText(const std::vector<FeedItem>& items)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<rss version=\"2.0\" xmlns:sparkle=\"urn:x-package-versions\">"
                       "<channel><title>Updates</title>";
    for (const auto& item : items)
    {
        text += "<item><title>" + item.title + "</title>";
        // An empty list writes no description element at all, which is not the same as one with
        // empty text.
        for (const auto& [lang, description] : item.descriptions)
            text += "<description lang=\"" + lang + "\">" + description + "</description>";
        text += "<category>" + item.category + "</category><pubDate>" + item.date + "</pubDate>"
                "<enclosure url=\"" + item.url + "\" length=\"" + item.length + "\" sparkle:version=\""
                + item.version + "\" type=\"application/octet-stream\"/></item>";
    }
    return text + "</channel></rss>";
}

// The installed-versions file as the main application writes it.
inline juce::File installedVersionsFile()
{
    return juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
        .getChildFile("NORB/Version.xml");
}

inline void writeInstalledVersions(const std::string& attributes)
{
    const auto file = installedVersionsFile();
    file.getParentDirectory().createDirectory();
    // With empty attributes this writes a Version element that records nothing.
    file.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Version " + juce::String(attributes)
                         + "/>\r\n");
}
} // namespace tumbra::test
