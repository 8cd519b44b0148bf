// The audition riff player and the drum loop player on the generated bundle
// loops, their list files in the test home.
#include "app/core/TUUtilities.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "engine/TUAuditionManager.h"
#include "foundation/GRVResource.h"
#include "media/ReaderFactories.h"
#include "platform/Bundle.h"
#include "tests/support/LockCounter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Two separate channels of equal length, handed over as the float** the players and readers take.
// The vectors own the samples.
struct Plane2
{
    explicit Plane2(int frames) : l(static_cast<std::size_t>(frames)), r(static_cast<std::size_t>(frames)) {}
    float** get()
    {
        // The pointers are set anew on each call, since a resize or assign of a channel may move
        // its samples; take them again after such a change.
        p[0] = l.data();
        p[1] = r.data();
        return p;
    }
    std::vector<float> l, r;
    float* p[2] {};
};

// The left channel of a bundle file as the players decode it.
std::vector<float> decodeLeft(const juce::String& path)
{
    std::unique_ptr<CAudioPlayerInput> source(TUCreateAudioPlayerInput(path.toWideCharPointer()));
    // A non-void function cannot use ASSERT, so a missing reader is noted here and an empty vector
    // goes back to the caller.
    EXPECT_NE(source, nullptr) << path;
    if (source == nullptr)
        return {};
    Plane2 all(static_cast<int>(source->GetNumSamples()));
    const unsigned got = source->ReadAudioData(all.get(), static_cast<unsigned>(all.l.size()), 0);
    // The reader may give fewer frames than it announced; the cut keeps unread zeros from passing
    // for decoded sound.
    all.l.resize(got);
    return all.l;
}

// Pulls frames in blocks of block frames as the callback does, waiting for
// the decoder whenever its ring runs short.
std::vector<float> pullLeft(CTULoopPlayer& player, int frames, int block)
{
    // Whole blocks are gathered, so the result can be longer than asked: 177,400 frames in blocks
    // of 471 come back as 377 blocks, 177,567 frames. After the time limit it is shorter, which is
    // why callers check the size first.
    std::vector<float> heard;
    Plane2 planes(block);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (static_cast<int>(heard.size()) < frames && std::chrono::steady_clock::now() < end)
    {
        // Sound is pulled only when the ring holds a full block, so a slow decoder costs time and
        // not a gap in what is compared. The wake is asked for on every round here, because the
        // pulls of real blocks pause meanwhile.
        if (player.GetRingFill() < block)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Plane2 nothing(0);
            player.Process(nothing.get(), 0);
            player.WakeDecoder();
            continue;
        }
        player.Process(planes.get(), block);
        heard.insert(heard.end(), planes.l.begin(), planes.l.end());
    }
    return heard;
}

// The number added to 100 fills the last three digits of the ID: riff 1 ends in 101, riff 12 in
// 112. N must stay between 0 and 899 to keep the ID's length. The level test swaps the closing
// "/>" for a Level attribute, so that mark may occur only once.
juce::String riff(int n, const juce::String& file = "Riff_Funk")
{
    return "<Riff ID=\"00000000000000000000000000000" + juce::String(100 + n) + "\" Name=\"R" + juce::String(n)
        + "\" FileName=\"" + file + "\" ExtensionMac=\"wav\"/>";
}

// The audition singleton for one test, released however the test ends.
struct Audition
{
    // The list file a test wants read must be in place before this is made. As a local of the test
    // body it is gone before TearDown destroys the resources.
    Audition() : manager(CTUAuditionManager::CreateInstance()) {}
    ~Audition() { CTUAuditionManager::DestroyInstance(); }
    CTUAuditionManager* operator->() const { return manager; }
    CTUAuditionManager* manager;
};

struct LoopPlayers : ::testing::Test
{
    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        // A list left by a run that crashed before its TearDown would otherwise be read in place
        // of the template.
        auditionFile().deleteFile();
        drumFile().deleteFile();
    }
    void TearDown() override
    {
        auditionFile().deleteFile();
        drumFile().deleteFile();
        CGRVResource::DestroyInstance();
    }
    static juce::File auditionFile() { return juce::File(CTUAuditionManager::GetAuditionXmlFilePath()); }
    static juce::File drumFile() { return juce::File(DrumPlayer::getXmlFilePath()); }

    // The menu as text: item names, "|" for a separator.
    static juce::String menuText(const juce::PopupMenu& menu)
    {
        // Each entry is followed by a space and the last one trimmed, so an empty menu gives "".
        // Names hold spaces themselves; only separators show as a mark of their own.
        juce::String text;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            text << (it.getItem().isSeparator ? juce::String("|") : it.getItem().text) << " ";
        return text.trim();
    }
};
} // namespace

TEST_F(LoopPlayers, AuditionStartsFromTheTemplateAndLoopsAtItsEndOffsetExactly)
{
    Audition audition;
    EXPECT_TRUE(auditionFile().existsAsFile());
    EXPECT_EQ(menuText(audition->GetRiffMenu()),
              "Blues Shuffle Rock Power Chords Funk Rhythm Metal Chug Clean Arpeggio | Country Lick");

    // Not playing: silence, and nothing taken from the ring.
    Plane2 planes(471);
    // The 3.0 shows whether Process writes silence: a buffer merely left alone would fail the
    // comparison.
    planes.l.assign(471, 3.0f);
    const int fill = audition->GetRingFill();
    audition->Process(planes.get(), 471);
    EXPECT_EQ(planes.l, std::vector<float>(471, 0.0f));
    EXPECT_EQ(audition->GetRingFill(), fill);

    // "Rock Power Chords" loops after 88,200 frames, though its file is longer.
    const int rock = CTULoopPlayer::MenuIdOf("6b7c1a2e5d3f4b8a9c0d1e2f30000002");
    ASSERT_TRUE(audition->SetRiffByMenuId(rock, true, false));
    EXPECT_DOUBLE_EQ(audition->GetLoopEndSecond(), 2.0);
    const std::vector<float> file = decodeLeft(audition->SearchPathByID(rock));
    // The file must reach past the loop end; otherwise a loop at the file's end could not be told
    // from one at the offset, and the index below could run out of range.
    ASSERT_GT(file.size(), 88200u);
    // Two loops and 1,000 frames cross the loop end twice. The first crossing falls inside a
    // block: 187 blocks end at frame 88,077, so frame 88,200, which must equal file[0], is 123
    // frames into the next.
    const std::vector<float> heard = pullLeft(*audition.manager, 2 * 88200 + 1000, 471);
    ASSERT_GE(heard.size(), 2 * 88200u + 1000);
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], file[i % 88200]) << "frame " << i;

    audition->Stop();
    EXPECT_FALSE(audition->IsPlaying());
}

// The callback's pull wakes the decoder every 1,024 frames without waiting
// on a lock that does not inherit priority (a condition variable's signal
// takes one).
TEST_F(LoopPlayers, TheCallbacksPullWakesTheDecoderWithoutAPlainLock)
{
    Audition audition;
    ASSERT_TRUE(audition->SetRiffByMenuId(CTULoopPlayer::MenuIdOf("6b7c1a2e5d3f4b8a9c0d1e2f30000002"), true, false));
    // Nine blocks are pulled before counting begins, so the locks of loading and starting stay out
    // of the count.
    ASSERT_GE(pullLeft(*audition.manager, 4096, 471).size(), 4096u);
    Plane2 planes(471);
    int plain = 0;
    // Forty blocks are 18,840 frames, enough for about eighteen wakes at one every 1,024. The
    // planes are allocated outside the loop, leaving only the pull between counter and count.
    for (int block = 0; block < 40; ++block)
    {
        const tumbra::test::PlainLockCounter locks;
        audition->Process(planes.get(), 471);
        plain += locks.count();
    }
    EXPECT_EQ(plain, 0);
    audition->Stop();
}

TEST_F(LoopPlayers, AuditionListLayouts)
{
    // Twelve riffs: separators after the fifth and the tenth.
    juce::String riffs;
    for (int n = 1; n <= 12; ++n)
        riffs << riff(n);
    tumbra::test::writeFile(auditionFile(), "<List><Audition><Settings SelectedRiffID=\"\"/><Riffs>" + riffs
                                                + "</Riffs></Audition></List>");
    {
        // The scope ends this manager before the next list is written, so each list meets a newly
        // made one.
        Audition audition;
        EXPECT_EQ(menuText(audition->GetRiffMenu()), "R1 R2 R3 R4 R5 | R6 R7 R8 R9 R10 | R11 R12");
    }

    // A list of the older layout gives way to the template.
    tumbra::test::writeFile(auditionFile(), "<List><Audition><Riffs><Preset Name=\"Old\"/></Riffs></Audition></List>");
    {
        Audition audition;
        EXPECT_TRUE(menuText(audition->GetRiffMenu()).startsWith("Blues Shuffle"));
    }

    // A riff naming a file outside the bundle loads nothing.
    tumbra::test::writeFile(auditionFile(), "<List><Audition><Settings/><Riffs>" + riff(1, "../../../etc/hosts")
                                                + riff(2, "/etc/hosts") + "</Riffs></Audition></List>");
    {
        Audition audition;
        EXPECT_FALSE(audition->SetRiffByMenuId(101, true, false));
        EXPECT_FALSE(audition->SetRiffByMenuId(102, true, false));
        // Both calls asked for playing with their second argument; a refused riff must leave the
        // player stopped.
        EXPECT_FALSE(audition->IsPlaying());
    }
}

TEST_F(LoopPlayers, DrumPatternNamesTemposAndFiles)
{
    // The menu identifiers 1, 2 and 3 used below are the last digits of these IDs. The third path
    // climbs out of Rock and then out of the folder above it.
    tumbra::test::writeFile(
        drumFile(),
        "<Drums><Settings SelectedID=\"00000000000000000000000000000001\"/><Patterns>"
        "<Item ID=\"00000000000000000000000000000001\" Name=\"Slow\" BPM=\"25\" Path=\"Rock/Rock1.wav\"/>"
        "<Item ID=\"00000000000000000000000000000002\" Name=\"Fast\" BPM=\"300\" Path=\"Rock/Rock2.wav\"/>"
        "<Item ID=\"00000000000000000000000000000003\" Name=\"Out\" BPM=\"90\" Path=\"Rock/../../Riff_Funk.wav\"/>"
        "</Patterns></Drums>");
    DrumPlayer* drums = DrumPlayer::getInstance();
    EXPECT_EQ(menuText(drums->getPatternMenu()), "Slow  [BPM25] Fast  [BPM300] Out  [BPM90]");
    EXPECT_EQ(drums->getSelectedPatternName(), "Slow  [25]");
    // The name keeps the listed 25 while the tempo is expected as 120; the 300 of the second
    // pattern comes back unchanged.
    EXPECT_EQ(drums->getSelectedPatternBPM(), 120);
    EXPECT_EQ(drums->getFilePath(1),
              CTUUtilities::GetPresetRhythmPatternFolderPath() + juce::File::getSeparatorString() + "Rock1.wav");

    EXPECT_TRUE(drums->setSong(2, false, false));
    EXPECT_EQ(drums->getSelectedPatternBPM(), 300);
    EXPECT_EQ(drums->getFilePath(3), "");
    EXPECT_FALSE(drums->setSong(3, true, false));

    // A menu identifier no pattern has selects the null identifier and loads nothing.
    EXPECT_FALSE(drums->setSong(12345, true, false));
    // An unknown identifier clears the earlier choice instead of leaving the last pattern
    // selected.
    EXPECT_EQ(drums->getSelectedID(), juce::Uuid::null());
    EXPECT_EQ(drums->getSelectedPatternName(), "");
    EXPECT_FALSE(drums->isPlaying());
    // Every check above is an EXPECT, so this line is reached after a failure too.
    DrumPlayer::deleteInstance();
}

TEST_F(LoopPlayers, DrumListIsNeverReplacedAndTheLoopPullsWhatItIsAsked)
{
    const juce::String garbage = "not a pattern list";
    tumbra::test::writeFile(drumFile(), garbage);
    DrumPlayer::getInstance();
    EXPECT_EQ(menuText(DrumPlayer::getInstance()->getPatternMenu()), "");
    DrumPlayer::deleteInstance();
    // The file is read once the player is gone, so a write made while it closes would show as
    // well.
    EXPECT_EQ(drumFile().loadFileAsString(), garbage);

    drumFile().deleteFile();
    DrumPlayer* drums = DrumPlayer::getInstance();
    ASSERT_TRUE(drumFile().existsAsFile());
    const int rock = CTULoopPlayer::MenuIdOf("3f9e2d1c0b4a59687766554430000001");
    ASSERT_TRUE(drums->setSong(rock, true, false));
    EXPECT_TRUE(drums->isPlaying());
    const std::vector<float> file = decodeLeft(drums->getFilePath(rock));
    // The pull runs ten blocks past the loop's 176,400 frames, so the start of the file must be
    // heard again without a frame lost or doubled.
    const std::vector<float> heard = pullLeft(*drums, 176400 + 4710, 471);
    ASSERT_GE(heard.size(), 176400u + 4710u);
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], file[i % 176400]) << "frame " << i;
    drums->stop();
    DrumPlayer::deleteInstance();
}

TEST_F(LoopPlayers, ARiffsLevelSetsItsFaderInTenthsOfItsTravel)
{
    // The template's riffs at their levels 4, 5 and 6 (and a list's 10 and
    // 0), heard at the output of the input mixer that brings them in.
    tumbra::test::writeFile(
        auditionFile(),
        "<List><Audition><Settings/><Riffs>" + riff(1).replace("/>", " Level=\"10\"/>")
            + riff(2).replace("/>", " Level=\"0\"/>") + "</Riffs></Audition></List>");
    // The effect manager is made before the first Audition and outlives the last, as setting a
    // riff has to reach its input mixer.
    CTUEffectManager* effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
    ASSERT_TRUE(effects->initialize());
    // Fader position L/10 of 127 between the mixer's table points, in dB.
    const std::pair<const char*, double> riffs[] = {
        { "00000000000000000000000000000101", 6.0 },  { "00000000000000000000000000000102", -200.0 },
    };
    // Levels 4, 5 and 6 put the fader at 50.8, 63.5 and 76.2 of 127.
    const std::pair<const char*, double> template_[] = {
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000003", -12.8 }, // Funk Rhythm, 4
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000001", -8.5 },  // Blues Shuffle, 5
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000004", -5.7 },  // Metal Chug, 6
    };
    const auto gainOfRiffInput = [&] {
        constexpr int kFrames = 512;
        std::vector<float> silence(kFrames, 0.0f), tone(kFrames), left(kFrames), right(kFrames);
        float peak = 0.0f;
        // The peak starts over with each block, so only the last of the 200 counts and a gain
        // still moving from the riff before does not show.
        for (int block = 0; block < 200; ++block)
        {
            // The phase runs on across blocks, so no click raises the peak. One period is about
            // 100 frames, so each block holds some five crests.
            for (int k = 0; k < kFrames; ++k)
                tone[static_cast<std::size_t>(k)] = 0.25f * std::sin(0.0627f * static_cast<float>(block * kFrames + k));
            // Only the second pair carries the tone; with the first silent, what comes out is the
            // riff input alone.
            float* in[] = { silence.data(), silence.data(), tone.data(), tone.data(), nullptr, nullptr };
            float* out[] = { left.data(), right.data(), nullptr, nullptr };
            effects->Process(7, in, out, kFrames);
            peak = 0.0f;
            for (const float v : left)
                peak = std::max(peak, std::abs(v));
        }
        // The tone's own 0.25 is the 0 dB mark, so a peak near 0.5 reads as 6 dB. A peak of zero
        // has no logarithm and is given as -200.
        return peak > 0.0f ? 20.0 * std::log10(peak / 0.25) : -200.0;
    };
    for (const bool fromTemplate : { false, true })
    {
        // The written list has its turn first; with it deleted, the Audition made next starts from
        // the template.
        if (fromTemplate)
            auditionFile().deleteFile();
        Audition audition;
        for (const auto& [id, dB] : fromTemplate ? std::vector(std::begin(template_), std::end(template_))
                                                 : std::vector(std::begin(riffs), std::end(riffs)))
        {
            // The riff is chosen without playing, since the test's tone takes the place of its
            // sound.
            audition->SetRiffByMenuId(CTULoopPlayer::MenuIdOf(id), false, false);
            const double heard = gainOfRiffInput();
            if (dB < -100.0)
                EXPECT_LT(heard, -100.0) << id;
            else
                EXPECT_NEAR(heard, dB, 0.2) << id;
        }
    }
    CGRVSingleton<CTUEffectManager>::DestroyInstance();
}
