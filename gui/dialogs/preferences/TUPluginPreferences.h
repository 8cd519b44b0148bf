#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The second settings file, "PluginPreferences.xml", beside the main
// preferences in the product's application-data folder. Nothing in this
// program reads or changes its tree: the store carries the file's content
// from one run to the next, adds the top-level sections of the bundle's
// "PluginPrefs_Template" that the file lacks, and stamps the application's
// version on every save.
//
// Used on the message thread only, at start-up and shut-down; the type's
// static lock guards creation and release of the instance alone.
class CTUPluginPreferences : public CGRVSingleton<CTUPluginPreferences>
{
public:
    static constexpr const char* kFileName = "PluginPreferences.xml";
    static constexpr const char* kRootTag = "PluginPrefs";
    static constexpr const char* kVersionTag = "Version";
    // Largest file read; a real one holds a few small sections.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Saves once more when a tree was loaded.
    ~CTUPluginPreferences() override;

    // Reads the file (removing what an interrupted save left behind); a
    // missing one gives an empty root. A file that is there but cannot be
    // read is moved aside (see CGRVXmlFile::MoveAside) so that no save can
    // destroy it, and an empty root starts. Then every top-level section of
    // the template the root lacks is appended, whole; sections the file has
    // stay as they are.
    void Load();
    // Loads the template resource when it is not loaded yet; a missing
    // resource leaves it null.
    void LoadTemplateFromRes();
    // Sets the "Version" element's attribute to the full application version
    // (appending the element when there is none) and writes the whole file.
    // False when nothing was loaded or the write failed; the file is then as
    // it was.
    bool Save();

    const juce::File& GetFile() const noexcept { return m_file; }
    const juce::XmlElement* GetRoot() const noexcept { return m_pRoot.get(); }

private:
    friend class CGRVSingleton<CTUPluginPreferences>;
    // Computes the file's path, creating the folders.
    CTUPluginPreferences();

    std::unique_ptr<juce::XmlElement> m_pRoot;
    std::unique_ptr<juce::XmlElement> m_pTemplate;
    juce::File m_file;
};
