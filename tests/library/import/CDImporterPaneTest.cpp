#include "app/core/TUUtilities.h"
#include "app/core/TimeConverter.h"
#include "tests/library/import/CDImportSupport.h"
#include "tests/media/RecordingSupport.h"

#include <cstring>
#include <functional>

#include <unistd.h>

namespace tumbra::test
{
namespace
{
using Pane = CTUCDImporterPane;

// The disc's track lengths in sectors: the known disc's lengths moved by the
// given seconds each.
std::vector<long long> knownDiscSectors(const Pane::KnownTrack* table, int tracks, double offset)
{
    std::vector<long long> sectors;
    // Even rows grow and odd rows shrink by the same amount, so each track is off by the full
    // offset while the disc's total hardly moves. With 7.5, row 0 gains 7.5 s and row 1 loses 7.5
    // s.
    for (int i = 0; i < tracks; ++i)
        sectors.push_back(sectorsOf(Tumbra::TimeConverter::ConvertTimeStringToSecond(table[i].time)
                                    + (i % 2 == 0 ? offset : -offset)));
    return sectors;
}

class CDImporterPaneTest : public CDImportFixture
{};

TEST_F(CDImporterPaneTest, WithoutADiscTheTableAndButtonsWait)
{
    auto& pane = paneWithDisc({});
    EXPECT_EQ(pane.getState(), Pane::kNoCD);
    EXPECT_EQ(pane.getTitleText(), localized("Welcome_AudioCD")) << "the pane's name, no disc's";
    EXPECT_EQ(pane.getStatusText(),
              CTUUtilities::TranslateLinefeed(localized("ImportCD_Message_Row1Row2_NotFoundCD_and_InsertCD")));
    EXPECT_EQ(pane.getNumRows(), 0);
    EXPECT_FALSE(pane.getTable().isEnabled());
    EXPECT_FALSE(pane.getButton("ButtonImport")->isEnabled());
    EXPECT_FALSE(pane.getButton("ButtonEject")->isEnabled());
    EXPECT_TRUE(pane.getButton("ButtonCancel")->isEnabled());
}

TEST_F(CDImporterPaneTest, KnownDiscsAreRecognisedByTrackCountAndLengths)
{
    struct Case
    {
        const char* what;
        std::vector<long long> sectors;
        int knownDisc; // -1 none
    };
    // Starts from the lengths that the first case accepts and changes row 5 alone, so a failed
    // match can only come from that track.
    auto offByNine = knownDiscSectors(Pane::sm_amKaraokeTrackInfoDisc1, 16, 7.5);
    offByNine[5] =
        sectorsOf(Tumbra::TimeConverter::ConvertTimeStringToSecond(Pane::sm_amKaraokeTrackInfoDisc1[5].time) + 9.0);
    // The track count picks the table: 16 tracks are held against disc 1 and 14 against disc 2.
    // That is why 14 tracks with disc 1's exact times match nothing, and why 15 tracks match
    // neither.
    const Case cases[] = {
        { "16 tracks within 8 s of disc 1", knownDiscSectors(Pane::sm_amKaraokeTrackInfoDisc1, 16, 7.5), 0 },
        { "one track 9 s off", offByNine, -1 },
        { "14 tracks of disc 2", knownDiscSectors(Pane::sm_amKaraokeTrackInfoDisc2, 14, 3.0), 1 },
        { "14 tracks of disc 1's lengths", knownDiscSectors(Pane::sm_amKaraokeTrackInfoDisc1, 14, 0.0), -1 },
        { "15 tracks", knownDiscSectors(Pane::sm_amKaraokeTrackInfoDisc1, 15, 0.0), -1 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case has its own image name, disc0 to disc4, so no case lists the files of the one
        // before.
        auto& pane = paneWithDisc(m_images.write("disc" + juce::String(n++), c.sectors));
        ASSERT_EQ(pane.getState(), Pane::kCDReady);
        ASSERT_EQ(pane.getNumRows(), static_cast<int>(c.sectors.size()));
        const auto names = rowTexts("Name");
        const auto ready =
            CTUUtilities::TranslateLinefeed(localized("ImportCD_Message_Row1Row2_ClearCheckBoxes_and_ClickImport"));
        if (c.knownDisc >= 0)
        {
            const auto* table = c.knownDisc == 0 ? Pane::sm_amKaraokeTrackInfoDisc1 : Pane::sm_amKaraokeTrackInfoDisc2;
            EXPECT_EQ(names[0], table[0].name);
            EXPECT_EQ(rowTexts("Guitarist")[1], table[1].guitarist);
            EXPECT_EQ(pane.getTitleText(), Pane::sm_asKaraokeDiscTitles[c.knownDisc]);
            EXPECT_EQ(pane.getActiveColumns(), "ColumnsEx");
            EXPECT_EQ(pane.getStatusText(), ready);
        }
        else
        {
            EXPECT_EQ(names[0], localized("ImportCD_DefaultSongTitle") + " 1");
            EXPECT_EQ(rowTexts("Artist")[0], "-");
            EXPECT_TRUE(pane.getTitleText().startsWith(localized("ImportCD_CDTitle")));
            EXPECT_EQ(pane.getActiveColumns(), "Columns");
            // An unknown disc shows the ready text with more after it, hence the pair of checks:
            // not equal, but with the same beginning.
            EXPECT_NE(pane.getStatusText(), ready);
            EXPECT_TRUE(pane.getStatusText().startsWith(ready));
        }
    }
}

TEST_F(CDImporterPaneTest, AClickTicksOneTrackAndTimesPassTheHourAsHours)
{
    // The lengths lie on both sides of the hour: 3599 s still shows minutes and seconds, and 3600
    // s adds the hour. The last, 170 sectors, is 2.27 s and shows as 0:02.
    auto& pane = paneWithDisc(m_images.write("long", { 3599 * 75, 3600 * 75, 170 }));
    ASSERT_EQ(pane.getNumRows(), 3);
    EXPECT_EQ(rowTexts("Time"), juce::StringArray({ "59:59", "1:00:00", "0:02" }));
    // Import is offered as soon as there are rows, ticked or not.
    EXPECT_TRUE(pane.getButton("ButtonImport")->isEnabled());
    EXPECT_TRUE(pane.getButton("ButtonEject")->isEnabled());
    EXPECT_TRUE(pane.getTable().isEnabled());

    // Row 0 is ticked beforehand to show that a click on row 2 also clears other ticks.
    // toggleCheckButton, used further down, flips the tick of the row it is given.
    pane.setTicked(0, true);
    pane.cellClicked(2, 2,
                     juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, &pane, &pane, juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_FALSE(pane.isTicked(0));
    EXPECT_TRUE(pane.isTicked(2));
    pane.toggleCheckButton(2);
    EXPECT_FALSE(pane.isTicked(2));
    pane.toggleCheckButton(1);
    EXPECT_TRUE(pane.isTicked(1));
}

// Five short tracks of an unknown disc.
class CDRippingTest : public CDImportFixture
{
protected:
    // Folders left by an earlier test would shift the numbering; with them gone, a test's first
    // rip lands in "My Ripping CD 1".
    CDRippingTest() { juce::File(CTUUtilities::GetMyRippingsFolderPath(false)).deleteRecursively(); }

    Pane& readyPane(int format)
    {
        // Stored before the pane is built and its recorders are prepared. In these tests 0 gives
        // .wav files and 2 gives AAC in .m4a files.
        Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", format);
        return paneWithDisc(m_images.write("short", { 170, 170, 170, 170, 170 }));
    }

    juce::File discFolder(int n) const
    {
        return juce::File(CTUUtilities::GetMyRippingsFolderPath(true)).getChildFile("My Ripping CD " + juce::String(n));
    }

    // Rips the ticked rows and imports them, as the pane's thread and tick do.
    void ripAndImport(Pane& pane)
    {
        pane.PrepareRecorders();
        pane.rip();
        // rip leaves the countdown at its full value. Importing directly, as the next line does,
        // saves running the idle ticks that would otherwise lead to it.
        EXPECT_EQ(pane.getImportCountdown(), Pane::kImportCountdownTicks);
        pane.importRippedFiles();
    }
};

TEST_F(CDRippingTest, TicksRipInRowOrderIntoTheNextDiscFolderAndTheLastIsLoaded)
{
    auto& pane = readyPane(2);
    ASSERT_EQ(pane.getNumRows(), 5);
    // With 1 and 2 taken, 3 is the first free number. Asking for the path must not use it up,
    // since the rip below still lands in folder 3.
    discFolder(1).createDirectory();
    discFolder(2).createDirectory();
    EXPECT_EQ(Pane::GetUniqueDiscFolderPath(false), discFolder(3).getFullPathName());

    pane.setTicked(1, true);
    pane.setTicked(4, true);
    ripAndImport(pane);

    EXPECT_EQ(formats, juce::StringArray({ "AAC", "AAC" }));
    const auto folder = discFolder(3);
    EXPECT_TRUE(folder.getChildFile("Track 2.m4a").existsAsFile());
    EXPECT_TRUE(folder.getChildFile("Track 5.m4a").existsAsFile());
    // 170 sectors are 99,960 frames: twelve reads of 8,192 and one of 1,656.
    const auto& chunks = pane.getChunkSizes();
    // Two tracks of 13 reads each. A sector holds 588 stereo frames, so 170 of them make the
    // 99,960.
    ASSERT_EQ(chunks.size(), 26u);
    EXPECT_EQ(chunks[0], 8192);
    EXPECT_EQ(chunks[12], 99960 - 12 * 8192);
    // Progress is counted for each track, not for the whole rip: 8,192 of 99,960 frames is 8
    // percent, where both tracks together would give 4. The first half of the posts therefore ends
    // at 100.
    EXPECT_EQ(pane.getPostedPercents().front(), 8);
    EXPECT_EQ(pane.getPostedPercents()[pane.getPostedPercents().size() / 2 - 1], 100);

    const auto title = localized("ImportCD_DefaultSongTitle");
    // Both songs pass through the player in row order, which leaves track 5 as the one loaded
    // last.
    EXPECT_EQ(m_player.songs.joinIntoString("|"), title + " 2|" + title + " 5");
    auto* music = m_pLibrary->GetSourceListByID(CTULibraryManager::kAllMusicID);
    // Taken from the end, so the check doesn't depend on how many songs the list held before.
    const CTULibData* last = music->GetChild(music->GetNumChildren() - 1);
    const auto* xml = last->GetXml();
    EXPECT_EQ(xml->getStringAttribute("Path"), folder.getChildFile("Track 5.m4a").getFullPathName());
    EXPECT_EQ(xml->getStringAttribute("Artist"), "-");
    EXPECT_EQ(xml->getStringAttribute("Album"), "-");
    EXPECT_EQ(xml->getDoubleAttribute("Time"), 2.0); // the row's measured "0:02"
    EXPECT_EQ(xml->getStringAttribute("Guitarist"), "");
    // The default of -1 tells a missing attribute from the stored 0 expected here.
    EXPECT_EQ(xml->getIntAttribute("TrackNumber", -1), 0);
}

TEST_F(CDRippingTest, TheTargetIsTheSelectedListOnlyWhenItCanBeEdited)
{
    const auto gig = m_pLibrary->AddNewSourceList("Gig", "Local", juce::Uuid::null(), juce::Uuid::null());
    const auto locked = m_pLibrary->AddNewSourceList("Locked", "Local", juce::Uuid::null(), juce::Uuid::null());
    // The two lists are made alike and differ in this attribute alone, so it decides where the
    // song goes.
    m_pLibrary->GetSourceListByID(locked)->GetXml()->setAttribute("CantEdit", 1);
    struct Case
    {
        juce::Uuid selected;
        bool intoTheList;
    };
    for (const auto& c : { Case { gig, true }, Case { locked, false } })
    {
        auto* selected = m_pLibrary->GetSourceListByID(c.selected);
        ASSERT_NE(selected, nullptr);
        ASSERT_EQ(selected->GetXml()->getBoolAttribute("CantEdit"), !c.intoTheList);
        m_pLibrary->SetSelectedLibrary(selected, true);
        const int before = selected->GetNumChildren();
        auto& pane = readyPane(0);
        pane.setTicked(0, true);
        ripAndImport(pane);
        EXPECT_EQ(selected->GetNumChildren(), before + (c.intoTheList ? 1 : 0));
        // Folder 1 exists after the first case, so the second case rips into folder 2. The file is
        // written in both cases; the lock affects the list, not the rip.
        EXPECT_TRUE(discFolder(c.intoTheList ? 1 : 2).getChildFile("Track 1.wav").existsAsFile());
        // A locked list doesn't stop the import: the song still reaches the player once. The list
        // is then cleared so that the next case counts from zero.
        EXPECT_EQ(m_player.songs.size(), 1);
        m_player.songs.clear();
    }
}

TEST_F(CDRippingTest, ATrackWithoutARecorderOrWhoseWriterStoppedIsLeftOut)
{
    auto& pane = readyPane(0);
    refusedPaths.add("Track 1.wav");
    pane.setTicked(0, true);
    pane.setTicked(2, true);
    pane.setTicked(3, true);
    // The count is of ticked rows, so the refused track 1 is included although it has no recorder.
    // That leaves recorders[0] for track 3 and recorders[1] for track 4.
    ASSERT_EQ(pane.PrepareRecorders(), 3);
    ASSERT_EQ(recorders.size(), 2u);
    recorders[1]->room = 0; // track 4's writer has stopped: it never takes a frame
    recorders[1]->writing = false;
    pane.rip();
    // Recorders finish from the last to the first.
    EXPECT_EQ(finished.joinIntoString("|"), "Track 4.wav 0 stopped|Track 3.wav 99960 stopped");
    pane.importRippedFiles();
    EXPECT_EQ(m_player.songs, juce::StringArray({ localized("ImportCD_DefaultSongTitle") + " 3" }));
}

TEST_F(CDRippingTest, WithoutAFactoryTheApplicationsRecordersRip)
{
    CTUCDImporterPane::SetRecorderFactory({});
    auto& pane = readyPane(0);
    pane.setTicked(1, true);
    ripAndImport(pane);
    const auto file = discFolder(1).getChildFile("Track 2.wav");
    // 16-bit stereo takes 4 bytes a frame, 399,840 bytes of audio in all; the file must be larger
    // because its header comes on top.
    EXPECT_GT(file.getSize(), 99960 * 4);
    EXPECT_EQ(m_player.songs.joinIntoString("|"), localized("ImportCD_DefaultSongTitle") + " 2");
}

TEST_F(CDRippingTest, TheFinishedImportClosesWithItsBox)
{
    struct Case
    {
        const char* what;
        // A function, so that each image is written when its case runs and not when the table is
        // built.
        std::function<juce::String()> disc;
        int row;
    };
    const Case cases[] = {
        { "an unknown disc", [this] { return m_images.write("short", { 170, 170, 170, 170, 170 }); }, 0 },
        // Its shortest track.
        { "a known disc",
          [this] { return m_images.write("known", knownDiscSectors(Pane::sm_amKaraokeTrackInfoDisc2, 14, 0.0)); }, 6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        alerts.clear();
        finished.clear();
        auto& pane = paneWithDisc(c.disc());
        ASSERT_EQ(pane.getState(), Pane::kCDReady);
        const auto listedTitle = pane.getTitleText();
        pane.setTicked(c.row, true);
        // On the ripping thread behind the real progress window.
        pane.ButtonClickedImport();
        // The button's handler has returned only after the rip, as the finished recorder checked
        // below shows. The state is still kRipping because the import waits for the countdown.
        EXPECT_EQ(pane.getState(), Pane::kRipping);
        EXPECT_EQ(pane.getImportCountdown(), Pane::kImportCountdownTicks);
        ASSERT_EQ(finished.size(), 1);
        // Rows count from 0 and file names from 1. The frame count between name and stop is left
        // unchecked, since the two discs' tracks differ in length.
        EXPECT_TRUE(finished[0].startsWith("Track " + juce::String(c.row + 1) + ".wav "));
        EXPECT_TRUE(finished[0].endsWith(" stopped"));
        // One idle call for each tick runs the countdown out, and the import happens within this
        // loop.
        for (int tick = 0; tick < Pane::kImportCountdownTicks; ++tick)
            pane.guiIdle200();
        EXPECT_EQ(pane.getState(), Pane::kImportFinished);
        EXPECT_EQ(m_player.songs.size(), 1);
        m_player.songs.clear();
        // Until the pane closes it tells of the import: the disc under the
        // title it was listed with, the tracks that came in and the words of
        // the box.
        pane.OnTUGuiRefresh(Pane::kRefreshAll);
        EXPECT_EQ(pane.getTitleText(), listedTitle);
        EXPECT_TRUE(pane.isTicked(c.row));
        EXPECT_EQ(pane.getStatusText(), localized("AlertDialogWindow_ImportingCDCompleted_Title"));
        pane.OnTUGuiRefresh(Pane::kRefreshFinished);
        // alerts was cleared when the case began, so one entry means a single box for the whole
        // import. The message is the last part of an entry, which is why its end is compared.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].endsWith(localized("AlertDialogWindow_ImportingCDCompleted_Title")));
    }
}
// A track whose read failed mid-way was ended as if it were whole and
// imported short, and a full disk gave a track file of no data, both without
// a word. Such a track is now left out, its file removed, and named.
TEST_F(CDRippingTest, ATrackReadOrWrittenShortIsNotImportedAndTheUserIsTold)
{
    CTUCDImporterPane::SetRecorderFactory({});
    {
        auto& pane = readyPane(0);
        // The disc gives out 80 sectors into the second track.
        const auto bin = m_temp.child("discs/short.bin");
        ASSERT_TRUE(bin.existsAsFile());
        // Cut after the pane has listed the disc, so track 2 keeps its listed 170 sectors but runs
        // dry after 80. At 2,352 bytes a sector the bin is left with 588,000 bytes.
        ASSERT_EQ(::truncate(bin.getFullPathName().toRawUTF8(), (170 + 80) * 2352), 0);
        pane.setTicked(0, true);
        pane.setTicked(1, true);
        ripAndImport(pane);
        // A failed track doesn't take the others with it: track 1 was read in full and is
        // imported.
        EXPECT_EQ(m_player.songs, juce::StringArray({ localized("ImportCD_DefaultSongTitle") + " 1" }));
        EXPECT_TRUE(discFolder(1).getChildFile("Track 1.wav").existsAsFile());
        EXPECT_FALSE(discFolder(1).getChildFile("Track 2.wav").exists()) << "no cut track is left";
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].contains("Track 2.wav")) << alerts[0];
        EXPECT_TRUE(alerts[0].contains(localized("AlertTrackNotImported_ReadFailed"))) << alerts[0];
    }
    alerts.clear();
    m_player.songs.clear();
    {
        // Writes the disc image again, so this part starts from a bin of full length and only the
        // writing can fail.
        auto& pane = readyPane(0);
        pane.setTicked(2, true);
        {
            // 65,536 bytes are far fewer than the 399,840 bytes of audio in the track, so the
            // limit is hit during the rip. The inner block ends the limit before the results are
            // checked.
            const tumbra::test::FileSizeLimit fullDisk(64 * 1024);
            ripAndImport(pane);
        }
        EXPECT_TRUE(m_player.songs.isEmpty());
        // Folder 1 still holds the first part's track, so this rip went to folder 2.
        EXPECT_FALSE(discFolder(2).getChildFile("Track 3.wav").exists());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].contains("Track 3.wav")) << alerts[0];
    }
}


// A run that ended in the middle of a track left a file whose header claims
// no audio, under the track's own name. Tracks are now written under a
// partial name, and the next start renames what is left to say it was
// recovered, a WAV with its header counting the frames it holds.
TEST_F(CDRippingTest, TracksLeftHalfRippedAreRecoveredUnderANameThatSaysSo)
{
    // The real recorder is needed because the test takes a finished WAV file and turns it back
    // into an unfinished one.
    CTUCDImporterPane::SetRecorderFactory({});
    auto& pane = readyPane(0);
    pane.setTicked(0, true);
    ripAndImport(pane);
    const auto whole = discFolder(1).getChildFile("Track 1.wav");
    ASSERT_TRUE(whole.existsAsFile());
    EXPECT_FALSE(discFolder(1).getChildFile("Track 1.wav.part").exists()) << "a whole track takes its name";

    // As the recorder leaves a track when the program is killed: the audio
    // on the disk, the header's sizes still 0.
    auto bytes = tumbra::test::readFile(whole);
    // In a 44-byte WAV header, offset 4 holds the RIFF size and offset 40 the size of the audio
    // data, 4 bytes each.
    std::memset(static_cast<char*>(bytes.getData()) + 4, 0, 4);
    std::memset(static_cast<char*>(bytes.getData()) + 40, 0, 4);
    tumbra::test::writeFile(discFolder(1).getChildFile("Track 4.wav.part"), bytes.getData(), bytes.getSize());
    tumbra::test::writeFile(discFolder(1).getChildFile("Track 5.m4a.part"), "what the encoder wrote");

    const auto songs = CTUCDImporterPane::RecoverPartialTracks();
    // Two files are recovered but one is returned: the .m4a is renamed, as checked below, without
    // being listed among the songs.
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs[0], discFolder(1).getChildFile("Track 4 (recovered).wav"));
    // The full count of the track that was copied, so the zeroed sizes were worked out again from
    // the audio in the file.
    EXPECT_EQ(tumbra::test::framesOf(songs[0]), 99960);
    EXPECT_TRUE(discFolder(1).getChildFile("Track 5 (recovered).m4a").existsAsFile());
    EXPECT_TRUE(discFolder(1).findChildFiles(juce::File::findFiles, false, "*.part").isEmpty());
}

} // namespace
} // namespace tumbra::test
