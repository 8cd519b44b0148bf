#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

// The three recently-opened-file lists behind the recent-file menus, kept in
// the properties file "RecentlyOpenedFiles.xml" in the product's
// application-data folder. Created on first use, deleted at shut-down (which
// writes the lists).
class StoredSettings
{
public:
    static constexpr int kMaxEntries = 30;

    StoredSettings();
    ~StoredSettings();

    // Writes the lists, then reads them back from a freshly opened file and
    // drops every entry whose file no longer exists.
    void flush();
    static juce::String getSettingsFilePath();

    juce::RecentlyOpenedFilesList recentSuloSetFiles;
    juce::RecentlyOpenedFilesList recentAudioFiles;
    juce::RecentlyOpenedFilesList recentFiles;

    JUCE_DECLARE_SINGLETON(StoredSettings, false)

private:
    std::unique_ptr<juce::PropertiesFile> m_pSettingsFile;

    JUCE_DECLARE_NON_COPYABLE(StoredSettings)
};
