/*
 * Checks where the lists of recent files are stored, that a later object reads them back, how long
 * they grow, and what happens to deleted files and to a malformed settings file. The settings file
 * lies below XDG_DATA_HOME, and the temporary folders hold only the files being listed.
 */
#include "app/shell/services/StoredSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The file must really exist, since a flush drops entries whose file is gone. Calling it again
// with the same number gives the same path, so it also supplies the expected values.
juce::File existingFile(const tumbra::test::TempFolder& folder, int n)
{
    auto file = folder.child("song" + juce::String(n) + ".wav");
    file.replaceWithText("x");
    return file;
}
} // namespace

TEST(StoredSettingsTest, ListsLiveInTheProductDataFolderAndOutliveTheObject)
{
    tumbra::test::TempFolder folder;
    const juce::File dataHome(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}));
    EXPECT_EQ(juce::File(StoredSettings::getSettingsFilePath()),
              dataHome.getChildFile("NORB/Tumbra/RecentlyOpenedFiles.xml"));
    {
        // The block ends this object's life before the file is read, so what the second object
        // shows can only have come from disk.
        StoredSettings settings;
        settings.recentSuloSetFiles.addFile(existingFile(folder, 1));
        settings.recentAudioFiles.addFile(existingFile(folder, 2));
        settings.recentFiles.addFile(existingFile(folder, 3));
    }
    const auto xml = juce::parseXML(juce::File(StoredSettings::getSettingsFilePath()));
    ASSERT_NE(xml, nullptr);
    StoredSettings again;
    EXPECT_EQ(again.recentSuloSetFiles.getFile(0), existingFile(folder, 1));
    EXPECT_EQ(again.recentAudioFiles.getFile(0), existingFile(folder, 2));
    EXPECT_EQ(again.recentFiles.getFile(0), existingFile(folder, 3));
}

TEST(StoredSettingsTest, AThirtyFirstEntryDropsTheOldestAndADeletedFileLeavesAtFlush)
{
    tumbra::test::TempFolder folder;
    StoredSettings settings;
    // The newest entry comes first: after 31 files index 0 is song31, index 29 is song2, and song1
    // has dropped out.
    for (int n = 1; n <= 31; ++n)
        settings.recentAudioFiles.addFile(existingFile(folder, n));
    EXPECT_EQ(settings.recentAudioFiles.getNumFiles(), 30);
    EXPECT_EQ(settings.recentAudioFiles.getFile(0), existingFile(folder, 31));
    EXPECT_EQ(settings.recentAudioFiles.getFile(29), existingFile(folder, 2));

    folder.child("song5.wav").deleteFile();
    settings.flush();
    EXPECT_EQ(settings.recentAudioFiles.getNumFiles(), 29);
    EXPECT_FALSE(settings.recentAudioFiles.getAllFilenames().contains(folder.child("song5.wav").getFullPathName()));
}

TEST(StoredSettingsTest, AnUnreadableFileGivesEmptyLists)
{
    const juce::File file(StoredSettings::getSettingsFilePath());
    // Written before the object is built, so that the object meets the broken text when it loads.
    file.replaceWithText("<not xml");
    StoredSettings settings;
    EXPECT_EQ(settings.recentSuloSetFiles.getNumFiles(), 0);
    EXPECT_EQ(settings.recentAudioFiles.getNumFiles(), 0);
}
