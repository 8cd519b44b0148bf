/*
 * Checks the static helpers for file types, names, versions, folders, captions and the launch of
 * the update checker. Most tests are tables or direct calls that compare a returned value. Others
 * build a temporary bundle or music folder and look at what the helper made of it. Two hooks, for
 * the file kind and the user name, are set through static functions and outlast a test, so a test
 * that sets one puts it back to null.
 */
#include "app/core/TUUtilities.h"

#include "foundation/GRVResource.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using tumbra::test::writeFile;

namespace
{
// The accepted extensions are compared as one joined string, so they must be listed in the order
// of kAllExtensions.
struct AcceptanceCase
{
    const char* type;
    const char* acceptedExtensions; // of ".suloset .aif .AIFF .wav .wave .mp3 .m4a .mp4 .aac .tug .qxr .xml .txt"
};

const char* const kAllExtensions[] = { ".suloset", ".aif", ".AIFF", ".wav", ".wave", ".mp3", ".m4a",
                                       ".mp4",     ".aac", ".tug",  ".qxr", ".xml",  ".txt" };

// Claims to know any file whatever it holds, so a test can see when GetFileType asks about content
// and what then follows.
juce::String recognisesEverything(const juce::String&)
{
    return "WAVE";
}

juce::String knownUser()
{
    return "guitarist";
}
} // namespace

TEST(TUUtilitiesTest, FileAcceptanceByItemType)
{
    // The empty type accepts everything in the list except .txt. It is also the only one here that
    // takes .xml.
    const AcceptanceCase cases[] = {
        { "", ".suloset .aif .AIFF .wav .wave .mp3 .m4a .mp4 .aac .tug .qxr .xml" },
        { "Music", ".suloset .aif .AIFF .wav .wave .mp3 .m4a .mp4 .aac" },
        { "Effect", ".tug" },
        { "EffectEx", ".tug" },
        { "Effect_300", ".tug" },
        { "QXR", ".qxr" },
        { "QXR_200", ".qxr" },
        { "QXR_300", ".qxr" },
        { "GRem", ".qxr" },
        { "effect", "" }, // type names compare exactly
    };
    for (const auto& c : cases)
    {
        juce::StringArray accepted;
        // These files are not created, so the answer has to come from the name alone.
        for (const char* extension : kAllExtensions)
            if (CTUUtilities::IsFileAcceptableForType(juce::File("/songs/a" + juce::String(extension)), c.type))
                accepted.add(extension);
        EXPECT_EQ(accepted.joinIntoString(" "), c.acceptedExtensions) << "type " << c.type;
    }
}

TEST(TUUtilitiesTest, FileTypeByExtensionThenContent)
{
    tumbra::test::TempFolder temp;
    writeFile(temp.child("effect.xml"), R"(<Program Type="effect"/>)");
    writeFile(temp.child("qxr.xml"), R"(<Program Type="QXR"/>)");
    // Effect_300 is accepted as an item type in the test above, but as the Type of an XML file it
    // is not recognised and gives an empty result.
    writeFile(temp.child("new.xml"), R"(<Program Type="Effect_300"/>)");
    writeFile(temp.child("broken.xml"), "<Program");
    writeFile(temp.child("sound.bin"), "RIFF");

    // No such file was written: a known extension settles the type without opening anything, in
    // upper or lower case.
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("SONG.MP3")), "Music");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("set.suloset")), "Music");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("p.TUG")), "Effect");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("p.qxr")), "QXR");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("effect.xml")), "Effect");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("qxr.xml")), "QXR");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("new.xml")), "");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("broken.xml")), "");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("sound.bin")), "");

    CTUUtilities::SetFileKindFunction(&recognisesEverything);
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("sound.bin")), "Music");
    EXPECT_EQ(CTUUtilities::GetFileType(temp.child("new.xml")), "Music"); // content comes before the XML type
    // The hook is shared by the whole process; left set, it would make later calls report Music
    // for unknown files.
    CTUUtilities::SetFileKindFunction(nullptr);
}

TEST(TUUtilitiesTest, TextHelpers)
{
    EXPECT_EQ(CTUUtilities::removeExtention("Song.AIFF"), "Song");
    EXPECT_EQ(CTUUtilities::removeExtention("Song.aif"), "Song");
    // Only an audio extension at the very end is removed, so ".wav" in the middle stays.
    EXPECT_EQ(CTUUtilities::removeExtention("my.wav.take"), "my.wav.take");
    EXPECT_EQ(CTUUtilities::removeExtention("take.wma"), "take");
    // The file actions' form trims first and knows no ".pcm".
    EXPECT_EQ(Tumbra::removeAudioFileExtension("Song.Wave  "), "Song");
    EXPECT_EQ(Tumbra::removeAudioFileExtension("take.pcm"), "take.pcm");
    // One extension goes per call, the last one.
    EXPECT_EQ(Tumbra::removeAudioFileExtension("a.mp3.m4a"), "a.mp3");

    // Pairs are taken from the left: "##" becomes a line feed, "###" a line feed and one "#", and
    // a single "#" stays.
    EXPECT_EQ(CTUUtilities::TranslateLinefeed("a##b###c#d"), "a\nb\n#c#d");

    EXPECT_EQ(CTUUtilities::GetJustificationByValueType("Time"), juce::Justification::centredRight);
    EXPECT_EQ(CTUUtilities::GetJustificationByValueType("Float"), juce::Justification::centredRight);
    EXPECT_EQ(CTUUtilities::GetJustificationByValueType("String"), juce::Justification::centredLeft);

    // The caller owns the returned element, hence the unique_ptr. Text that does not parse gives
    // null, so the check further down has nothing to free.
    std::unique_ptr<juce::XmlElement> drag(CTUUtilities::CreateDragSourceDescriptionToXml("<Items n=\"2\"/>"));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->getIntAttribute("n"), 2);
    EXPECT_EQ(CTUUtilities::CreateDragSourceDescriptionToXml("not xml"), nullptr);
}

TEST(TUUtilitiesTest, VersionComparison)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool aIsSameOrNewer;
    };
    // Parts compare as numbers, so "05" equals "5" and 10 is above 9, and a missing part counts as
    // 0: 3.5 equals 3.05.0. An empty part is skipped: "3..6" reads as 3.6, which beats 3.5.9. An
    // empty first version, "0.0" and "x1" all give true, even against 9.9.
    const Case cases[] = {
        { "3.5", "3.05.0", true },  { "3.10", "3.9", true },    { "2.99", "3.0", false },
        { "", "9.9.9", true },      { "0.0", "9.9.9", true },   { "x1", "9.9", true },
        { "3.05.0", "3.05.1", false }, { " 3.05.1 ", "3.05", true }, { "3..6", "3.5.9", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTUUtilities::compareVersions(c.a, c.b), c.aIsSameOrNewer) << c.a << " vs " << c.b;

    EXPECT_EQ(CTUGetVersion::getVersion(true), "3.05.0");
    EXPECT_EQ(CTUGetVersion::getVersion(false), "3.05");
    EXPECT_EQ(CTUGetVersion::getVersionWithVersionString(false), "Version 3.05");
    EXPECT_EQ(CTUUtilities::getApplicationDescription(true), "Tumbra 3.05.0 Recording");
    // Only the start is compared; what follows the bracket is left open.
    EXPECT_TRUE(CTUUtilities::getApplicationDescription(false).startsWith("NORB Tumbra ver.3.05.0 ("));
}

TEST(TUUtilitiesTest, MusicFoldersOfTheProduct)
{
    const auto music = juce::SystemStats::getEnvironmentVariable("XDG_MUSIC_DIR", {});
    const auto product = music + "/NORB/Tumbra";
    // Deleted first so that the check after the next call can show that nothing was created.
    // XDG_MUSIC_DIR must therefore name a scratch directory.
    juce::File(product).deleteRecursively();

    // The flag decides whether the folder is made: false just returns the path, true also creates
    // it, missing parents included.
    EXPECT_EQ(CTUUtilities::GetMyRecordingsFolderPath(false), product + "/My Recordings");
    EXPECT_FALSE(juce::File(product).exists());
    EXPECT_EQ(CTUUtilities::getSuloSetFolderPath(true), product + "/Sulo Set");
    EXPECT_TRUE(juce::File(product + "/Sulo Set").isDirectory());
    EXPECT_EQ(CTUUtilities::GetMyRippingsFolderPath(false), product + "/My Rippings");
    EXPECT_EQ(CTUUtilities::GetMusicFolderPath(true), product);
}

TEST(TUUtilitiesTest, LocalizedNamesAndMenuCaptions)
{
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle(temp.file());
    const auto strings = bundle.resources().getChildFile("en.lproj/LocalizableStrings.xml");
    writeFile(bundle.resources().getChildFile("Rhythm Patterns/Rock.xml"), "<Pattern/>");

    const auto menu = juce::parseXML(R"(<Menu Name="File" Japanese="  Fairu" Key="MenuFile"/>)");
    // The Japanese caption is used for exactly "ja" and loses its leading blanks; "JA" falls back
    // to Name like any other language. Only the first pair spells out its type, and the others
    // take it from there.
    for (const auto& [language, caption] : { std::pair { "ja", "Fairu" }, { "JA", "File" }, { "en", "File" } })
    {
        writeFile(strings, juce::String("<LocalizableStrings><Language Text=\"") + language
                               + "\"/><MenuFile Text=\"Datei\"/></LocalizableStrings>");
        // Created after the strings file is written and destroyed at the end of each round, so
        // that every language is read afresh.
        CGRVResource::CreateInstance();
        EXPECT_EQ(CTUUtilities::localizeMenuBar(*menu), caption) << language;
        // The Key attribute holds "MenuFile", and the strings file maps that to "Datei". The
        // element has no attribute called Missing, so the next call falls back to Name.
        EXPECT_EQ(CTUUtilities::GetLocalizedName(*menu, "Key", "Name"), "Datei");
        EXPECT_EQ(CTUUtilities::GetLocalizedName(*menu, "Missing", "Name"), "File");
        CGRVResource::DestroyInstance();
    }

    CGRVResource::CreateInstance();
    EXPECT_EQ(CTUUtilities::GetPresetRhythmPatternFolderPath(),
              bundle.resources().getChildFile("Rhythm Patterns").getFullPathName());
    CGRVResource::DestroyInstance();
    // Asked after DestroyInstance, so this path must come from the bundle without the resource
    // instance.
    EXPECT_EQ(CTUUtilities::getLAMEApplicationPath(), bundle.folder().getFullPathName() + "/Contents/Resources/lame");
    EXPECT_EQ(CTUUtilities::getApplicationUsername(), "");
    CTUUtilities::SetUsernameFunction(&knownUser);
    EXPECT_EQ(CTUUtilities::getApplicationUsername(), "guitarist");
    CTUUtilities::SetUsernameFunction(nullptr);
}

// Runs real child processes: a shell script is put where the checker belongs, and the file it
// leaves behind shows whether it was started and with which arguments.
class OpenSoftwareUpdateTest : public ::testing::Test
{
protected:
    // A stub checker that writes its arguments, one a line, next to itself.
    static void installStub(const juce::File& executable)
    {
        // The shell's printf repeats its format for each argument, which gives one line apiece.
        // The script appends ".args" to its own path; as the checker's name has no extension,
        // withFileExtension("args") finds the same file.
        writeFile(executable, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        // The execute bit is needed because OpenNORBSoftwareUpdate refuses a file without it, as
        // the last test shows.
        chmod(executable.getFullPathName().toRawUTF8(), 0755);
    }

    // What the stub wrote, once it has ended.
    static juce::String waitForArguments(const juce::File& executable)
    {
        // The launch does not wait for the child, so reading earlier could find no file or half of
        // one.
        EXPECT_TRUE(tumbra::test::waitForChildProcessesToEnd());
        return executable.withFileExtension("args").loadFileAsString();
    }

    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle { temp.file(), "Tumbra" };
};

TEST_F(OpenSoftwareUpdateTest, StartsTheCheckerInTheBundleWithTheProductWordAndTheMode)
{
    const auto checker = bundle.folder().getChildFile(
        "Contents/Resources/Norb Software Update.app/Contents/Resources/norbsoftwareupdate.app/Contents/MacOS/"
        "norbsoftwareupdate");
    EXPECT_EQ(CTUUtilities::GetNORBSoftwareUpdatePath(), checker);
    installStub(checker);

    ASSERT_TRUE(CTUUtilities::OpenNORBSoftwareUpdate(false));
    EXPECT_EQ(waitForArguments(checker), "Tumbra\nsilent\n");
    // Without this, the second check could read the first run's output if the checker failed to
    // start again.
    checker.withFileExtension("args").deleteFile();

    ASSERT_TRUE(CTUUtilities::OpenNORBSoftwareUpdate(true));
    EXPECT_EQ(waitForArguments(checker), "Tumbra\nverbose\n");
}

TEST_F(OpenSoftwareUpdateTest, AMissingCheckerIsNotLookedForElsewhere)
{
    // A program of the same name on the search path must not be started.
    const auto elsewhere = temp.child("bin/norbsoftwareupdate");
    installStub(elsewhere);
    // The search path now holds just the stub's folder, so a launch by bare name would find it and
    // leave an args file.
    tumbra::test::ScopedEnvironment path("PATH", elsewhere.getParentDirectory().getFullPathName().toStdString());

    EXPECT_FALSE(CTUUtilities::OpenNORBSoftwareUpdate(false));
    // Anything started has ended by then, its file written.
    EXPECT_TRUE(tumbra::test::waitForChildProcessesToEnd());
    EXPECT_FALSE(elsewhere.withFileExtension("args").exists());

    // Present but not executable is as good as missing.
    const auto checker = CTUUtilities::GetNORBSoftwareUpdatePath();
    // Written without chmod, so the file exists at the right path but lacks the execute bit.
    writeFile(checker, "#!/bin/sh\n");
    EXPECT_FALSE(CTUUtilities::OpenNORBSoftwareUpdate(true));
}
