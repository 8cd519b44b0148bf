#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Values of a property-list file read as XML: a root (normally "plist")
// with a "version" attribute and a "dict" whose children alternate "key"
// elements and value elements.
class CInfoPlistParser
{
public:
    explicit CInfoPlistParser(const juce::String& filePath);
    virtual ~CInfoPlistParser();

    // The property list's format version; empty when the file did not parse.
    juce::String getPlistVersion() const;
    // The parsed root; null when the file is missing or did not parse.
    const juce::XmlElement* GetRoot() const noexcept { return m_pRoot.get(); }

    // In the first "dict" of the root, the text of the element that follows
    // the first "key" whose text equals the key (letter case ignored); empty
    // when any of them is missing.
    static juce::String ValueForKey(const juce::XmlElement* root, const juce::String& key);

protected:
    std::unique_ptr<juce::XmlElement> m_pRoot;
};

// The Info.plist of an application bundle.
class CInstallerInfoPlistParser : public CInfoPlistParser
{
public:
    explicit CInstallerInfoPlistParser(const juce::String& bundlePath);

    juce::String getValue(const juce::String& key) const;
};

// The version of an installed package as the installer's receipt records it.
class CGRVLocalVersion
{
public:
    static constexpr const char* kReceiptsFolder = "/Library/Receipts";

    // "CFBundleShortVersionString" of "<receipts>/<name>.pkg/Contents/Info.plist";
    // "0.0.0" when there is no receipt or no such key.
    static juce::String getLocalVersionString(const juce::String& packageName,
                                              const juce::String& receiptsFolder = kReceiptsFolder);

    // Whether the installed version is the same as or newer than the latest.
    // Only as many dotted parts as the shorter text has are compared, and
    // each pair as texts, so 1.2 counts as up to date against 1.2.5 and 1.9
    // as newer than 1.10.
    static bool compareWithLatest(const juce::String& packageName, const juce::String& latest,
                                  const juce::String& receiptsFolder = kReceiptsFolder);
    static bool IsInstalledUpToDate(const juce::String& installed, const juce::String& latest);
};
