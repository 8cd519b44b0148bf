#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

#include <memory>

// The installed-versions store: which version of each of the company's
// products is installed, one attribute per product on the root element
// "Version" of one small XML file that every program of the product family
// shares. The main application writes its versions; the updaters read them.
//
// Every operation holds the type's static lock, so the device manager's
// thread and the message thread may both use the store. The file is written
// when the last reference goes (the destructor saves).
class CVersion : public CGRVSingleton<CVersion>
{
public:
    ~CVersion() override;

    // Points the store at "<user application data>/<companyFolder>/<fileName>.xml"
    // and creates the company folder when it is missing.
    void createFile(const juce::String& companyFolder, const juce::String& fileName);

    // Reads the file; a missing file or one that does not parse gives an
    // empty "Version" root. Then loads the bundle template.
    void Load();
    void LoadTemplateFromRes();

    // The root's attribute, or the default when there is no root (before
    // Load) or no such attribute.
    juce::String GetStringAttribute(const juce::String& key, const juce::String& defaultValue) const;
    int GetIntAttribute(const juce::String& key, int defaultValue) const;
    double GetDoubleAttribute(const juce::String& key, double defaultValue) const;
    bool GetBoolAttribute(const juce::String& key, bool defaultValue) const;

    // Sets one attribute in memory. Ignored before Load (a store that never
    // read the file must not overwrite it) and for keys that are not XML
    // names (they would make the whole file unreadable).
    void SetAttribute(const juce::String& key, const juce::String& value);
    void SetAttribute(const juce::String& key, int value);
    void SetAttribute(const juce::String& key, double value);

    // Writes the whole tree to the file. A failed write is not reported; the
    // tree keeps its values.
    void Save();

private:
    friend class CGRVSingleton<CVersion>;
    CVersion() = default;

    std::unique_ptr<juce::XmlElement> m_pRoot;
    std::unique_ptr<juce::XmlElement> m_pTemplate;
    juce::File m_file;
};
