/*
 * Finds the installed version of a package in its bundle's property list and compares it with the
 * latest one. The parser loads the XML once, in its constructor, and ValueForKey searches the
 * tree. CGRVLocalVersion builds the path, supplies a default version and compares component by
 * component.
 */
#include "foundation/GRVLocalVersion.h"

#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"

namespace
{
// A property list names a handful of values.
constexpr std::size_t kMaxPlistBytes = 1024 * 1024;
} // namespace

CInfoPlistParser::CInfoPlistParser(const juce::String& filePath)
{
    // A relative path loads nothing, and later lookups then give empty text.
    if (juce::File::isAbsolutePath(filePath))
        m_pRoot = CGRVXmlFile::ReadPropertyList(juce::File(filePath), kMaxPlistBytes);
}

CInfoPlistParser::~CInfoPlistParser() = default;

juce::String CInfoPlistParser::getPlistVersion() const
{
    return m_pRoot != nullptr ? m_pRoot->getStringAttribute("version") : juce::String();
}

juce::String CInfoPlistParser::ValueForKey(const juce::XmlElement* root, const juce::String& key)
{
    const auto* dict = root != nullptr ? root->getChildByName("dict") : nullptr;
    if (dict == nullptr)
        return {};
    // Keys and values are siblings in the dict, each value right after its key. Only keys directly
    // in the top dict are visited, and the first match wins, whatever its case.
    for (const auto* entry = dict->getChildByName("key"); entry != nullptr;
         entry = entry->getNextElementWithTagName("key"))
    {
        if (entry->getAllSubText().equalsIgnoreCase(key))
        {
            const auto* value = entry->getNextElement();
            return value != nullptr ? value->getAllSubText() : juce::String();
        }
    }
    return {};
}

CInstallerInfoPlistParser::CInstallerInfoPlistParser(const juce::String& bundlePath)
    : CInfoPlistParser(bundlePath + "/Contents/Info.plist")
{
}

juce::String CInstallerInfoPlistParser::getValue(const juce::String& key) const
{
    return ValueForKey(m_pRoot.get(), key);
}

juce::String CGRVLocalVersion::getLocalVersionString(const juce::String& packageName,
                                                     const juce::String& receiptsFolder)
{
    // Folder "/R" and package "Foo" lead to "/R/Foo.pkg/Contents/Info.plist".
    const CInstallerInfoPlistParser receipt(receiptsFolder + "/" + packageName + ".pkg");
    const auto version = receipt.getValue("CFBundleShortVersionString");
    // An unreadable list, a missing key and an empty value all end as "0.0.0".
    return version.isNotEmpty() ? version : juce::String("0.0.0");
}

bool CGRVLocalVersion::compareWithLatest(const juce::String& packageName, const juce::String& latest,
                                         const juce::String& receiptsFolder)
{
    return IsInstalledUpToDate(getLocalVersionString(packageName, receiptsFolder), latest);
}

bool CGRVLocalVersion::IsInstalledUpToDate(const juce::String& installed, const juce::String& latest)
{
    const auto mine = CGRVStringAssistance::split(installed.trim(), ".");
    const auto theirs = CGRVStringAssistance::split(latest.trim(), ".");
    const int count = std::min(mine.size(), theirs.size());
    // The first differing component decides: 2.1.0 against 2.0.5 stops at 1 against 0 and gives
    // true.
    for (int i = 0; i < count; ++i)
        if (mine[i] != theirs[i])
            return mine[i].compare(theirs[i]) > 0;
    return true;
}
