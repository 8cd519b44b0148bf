#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The installed-versions store: which version of each of the company's
// products is installed, one attribute per product on the root element
// "Version" of one small XML file that every program of the product family
// shares. The main application writes its versions; the updaters read them.
//
// Every operation holds the type's static lock, so the device manager's
// thread and the message thread may both use the store. When the last
// reference goes, the keys set since Load are saved.
//
// Several programs share the file, so a save re-reads it and writes back
// what it holds with only this program's own keys changed: a program left
// running cannot put back the values it read at its start.
class CVersion : public CGRVSingleton<CVersion>
{
public:
    ~CVersion() override;

    // Points the store at "<user application data>/<companyFolder>/<fileName>.xml"
    // and creates the company folder when it is missing.
    void createFile(const juce::String& companyFolder, const juce::String& fileName);

    // Largest file the store reads; a real one holds a few dozen keys.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Reads the file, removing what an interrupted save left behind; a
    // missing file gives an empty "Version" root. A file that is there but
    // cannot be read is moved aside (see CGRVXmlFile::MoveAside) and also
    // gives an empty root. Then loads the bundle template.
    //
    // A read-only store (the updater programs, which only look at the
    // versions) never writes or moves the file.
    void Load(bool readOnly = false);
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

    // Writes the keys set since Load over what the file holds now. False when
    // the store is read-only or not loaded, or the write failed (the file is
    // then as it was, and the tree keeps its values).
    bool Save();

private:
    friend class CGRVSingleton<CVersion>;
    CVersion() = default;

    std::unique_ptr<juce::XmlElement> m_pRoot;
    // The keys this program set since Load, with their values.
    juce::StringPairArray m_changes { false };
    bool m_bReadOnly = false;
    std::unique_ptr<juce::XmlElement> m_pTemplate;
    juce::File m_file;
};
