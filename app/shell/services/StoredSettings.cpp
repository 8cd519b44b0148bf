/*
 * Loads and saves the three lists through one routine, flush(), which writes only when a
 * properties file is already open and so merely reads on its first call, from the constructor.
 */
#include "app/shell/services/StoredSettings.h"

#include "foundation/GRVPath.h"

JUCE_IMPLEMENT_SINGLETON(StoredSettings)

namespace
{
// The order matches the lists array in flush(), which pairs key and list by index.
constexpr const char* kKeys[] = { "recentSulosetFiles", "recentAudioFiles", "recentFiles" };
constexpr int kSavingDelayMs = 3000;
} // namespace

StoredSettings::StoredSettings()
{
    // The limit must be in place before flush() restores the lists, as restoring trims them to it.
    for (auto* list : { &recentSuloSetFiles, &recentAudioFiles, &recentFiles })
        list->setMaxNumberOfItems(kMaxEntries);
    flush();
}

StoredSettings::~StoredSettings()
{
    flush();
    m_pSettingsFile.reset(); // a properties file that needs saving saves itself when deleted
    clearSingletonInstance();
}

juce::String StoredSettings::getSettingsFilePath()
{
    return CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra") + "/RecentlyOpenedFiles.xml";
}

void StoredSettings::flush()
{
    juce::RecentlyOpenedFilesList* lists[] = { &recentSuloSetFiles, &recentAudioFiles, &recentFiles };

    if (m_pSettingsFile != nullptr)
    {
        for (int i = 0; i < 3; ++i)
            m_pSettingsFile->setValue(kKeys[i], lists[i]->toString());
        // Deleting the old file object saves it, so the new one below reads the values just set.
        m_pSettingsFile.reset();
    }

    juce::PropertiesFile::Options options;
    options.applicationName = "RecentlyOpenedFiles";
    options.filenameSuffix = ".xml";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.commonToAllUsers = false;
    options.millisecondsBeforeSaving = kSavingDelayMs;
    m_pSettingsFile = std::make_unique<juce::PropertiesFile>(juce::File(getSettingsFilePath()), options);

    for (int i = 0; i < 3; ++i)
    {
        lists[i]->restoreFromString(m_pSettingsFile->getValue(kKeys[i]));
        lists[i]->removeNonExistentFiles();
    }
}
