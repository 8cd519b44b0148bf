/*
 * Turns an old library file into one .suloset file per song and opens such a set in the current
 * library. The fixture writes the old library as text, a converter runs on it, and the tests read
 * the sets back as XML or count the files. What the steps share lies on disk: the old library at
 * its fixed path and the set folder, which the fixture deletes before a test starts. The opening
 * test converts first, because the set it opens is the converter's own output.
 */
#include "app/core/TUUtilities.h"
#include "library/import/LibrarySuloSetConverter.h"
#include "library/import/SuloSetFile.h"
#include "tests/library/import/ImportTestSupport.h"

namespace tumbra::test
{
namespace
{
using Tumbra::LibrarySuloSetConverter;

constexpr const char* kGuitar = "000000000000000000000000000000a1";
constexpr const char* kQXR = "000000000000000000000000000000b1";
// The old library below lists the two programs above but not this one, so a marker that names it
// has no guitar program to find.
constexpr const char* kMissing = "000000000000000000000000000000c1";

juce::String marker(int id, double time, const juce::String& extra)
{
    return "<Data ID=\"" + idText(id) + "\" Time=\"" + juce::String(time) + "\" " + extra + "/>";
}

// The ID is the low 16 bits of the name's hash, so a test can work out a song's old ID from its
// name alone. The name goes into the XML unescaped and must hold no quote, ampersand or angle
// bracket.
juce::String song(const juce::String& name, const juce::String& markers)
{
    return "<Item Type=\"Music\" ID=\"" + idText(name.hashCode() & 0xffff) + "\" Name=\"" + name
           + "\" ParentPath=\"/old\" Path=\"/music/" + name + ".wav\"><Seq>" + markers + "</Seq></Item>";
}

// An earlier version's library: its fixed folder with the three lists.
juce::String oldLibrary(const juce::String& songs)
{
    // Songs fill the first list, the guitar program the second and the QXR program the third. The
    // names Lead and Cut given here are the ones that later turn up inside a set's markers.
    return "<Root><Libraries><Folder ID=\"f073fb1f90c9214aa6466a5a26af966a\">"
           "<Library ID=\"e77c5a0c07441f49e696b0e6b1943279\">"
           + songs
           + "</Library><Library ID=\"be83859c0879f25f413476996e41f87a\">"
             "<Item Type=\"Effect_300\" ID=\""
           + juce::String(kGuitar) + "\" OriginalID=\"" + kGuitar
           + "\" Name=\"Lead\"/></Library>"
             "<Library ID=\"c17a240d2769d765f8cbcf04f5cfd2e2\"><Item "
             "Type=\"QXR_300\" ID=\""
           + kQXR + "\" OriginalID=\"" + kQXR + "\" Name=\"Cut\"/></Library></Folder></Libraries></Root>";
}

// Deleting the set folder in the constructor makes a file count in a test cover just what that
// test wrote.
class SetFilesTest : public ImportFixture
{
protected:
    SetFilesTest() { setFolder().deleteRecursively(); }

    void writeOldLibrary(const juce::String& songs)
    {
        writeFile(juce::File(CTULibraryManager::GetLibraryFilePath(false)), oldLibrary(songs));
    }

    static juce::File setFolder() { return juce::File(CTUUtilities::getSuloSetFolderPath(true)); }

    static std::unique_ptr<juce::XmlElement> readSet(const juce::String& name)
    {
        return juce::parseXML(setFolder().getChildFile(name + ".suloset"));
    }

    int convert()
    {
        LibrarySuloSetConverter converter;
        converter.convert();
        return converter.getConvertedCount();
    }
};

TEST_F(SetFilesTest, OnlySongsWithMoreThanTheirLoopMarkersBecomeSets)
{
    const auto loop = marker(1, 1.0, "Flags=\"1\"") + marker(2, 5.0, "Flags=\"2\"");
    writeOldLibrary(song("Loop", loop)
                    + song("Loop And Lead", loop + marker(3, 2.0, "EffectID=\"" + juce::String(kGuitar) + "\""))
                    + "<Item Type=\"Music\" Name=\"Bare\"/>");
    // Loop has its two loop markers and nothing more, Bare has no Seq, and Loop And Lead alone has
    // a third marker. The count asked for beforehand must agree with the number then written.
    LibrarySuloSetConverter converter;
    EXPECT_EQ(converter.getNumAutoChangeSongs(), 1);
    EXPECT_EQ(convert(), 1);
    EXPECT_FALSE(setFolder().getChildFile("Loop.suloset").exists());
    auto set = readSet("Loop And Lead");
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->hasAttribute("ParentPath"));
    EXPECT_EQ(set->getChildByName("Seq")->getNumChildElements(), 3);
    // The library's own file form: CR LF line ends, no temporary left over.
    const auto bytes = setFolder().getChildFile("Loop And Lead.suloset").loadFileAsString();
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_EQ(setFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
}

TEST_F(SetFilesTest, AMarkerWithBothProgramsSplitsIntoAQXRMarkerAndTheGuitarMarker)
{
    const juce::String both = "EffectID=\"" + juce::String(kGuitar) + "\" GRemID=\"" + kQXR + "\" GRemOnOff=\"1\"";
    const juce::String qxrOnly = "EffectID=\"" + juce::String(kMissing) + "\" GRemID=\"" + kQXR + "\" GRemOnOff=\"0\"";
    writeOldLibrary(song("Both", marker(7, 3.5, both) + marker(8, 9.0, qxrOnly)));
    ASSERT_EQ(convert(), 1);
    auto set = readSet("Both");
    ASSERT_NE(set, nullptr);
    const auto* seq = set->getChildByName("Seq");
    // Two markers become four: each gives a new QXR marker, placed in front of the marker it came
    // from.
    ASSERT_EQ(seq->getNumChildElements(), 4);

    const auto* qxrMarker = seq->getChildElement(0);
    const auto* guitarMarker = seq->getChildElement(1);
    EXPECT_EQ(qxrMarker->getDoubleAttribute("Time"), 3.5);
    EXPECT_EQ(guitarMarker->getDoubleAttribute("Time"), 3.5);
    EXPECT_NE(qxrMarker->getStringAttribute("ID"), idText(7));
    EXPECT_EQ(qxrMarker->getStringAttribute("ID").length(), 32);
    EXPECT_EQ(qxrMarker->getStringAttribute("GRemID"), kQXR);
    EXPECT_EQ(qxrMarker->getStringAttribute("GRemOnOff"), "1");
    EXPECT_FALSE(qxrMarker->hasAttribute("EffectID"));
    // The program is embedded as the marker's child, so a set can be opened in a library that
    // lacks that program.
    EXPECT_EQ(qxrMarker->getFirstChildElement()->getStringAttribute("Name"), "Cut");
    EXPECT_EQ(guitarMarker->getStringAttribute("ID"), idText(7));
    EXPECT_EQ(guitarMarker->getStringAttribute("EffectID"), kGuitar);
    EXPECT_FALSE(guitarMarker->hasAttribute("GRemID"));
    EXPECT_FALSE(guitarMarker->hasAttribute("GRemOnOff"));
    EXPECT_EQ(guitarMarker->getFirstChildElement()->getStringAttribute("Name"), "Lead");
    // Guitar and QXR markers count their colours separately. This is the first guitar marker, so
    // it gets 0 although a QXR marker came before it.
    EXPECT_EQ(guitarMarker->getIntAttribute("Colour"), 0);

    // Only the QXR program exists: split once, the old marker kept as it was.
    const auto* splitOff = seq->getChildElement(2);
    const auto* kept = seq->getChildElement(3);
    EXPECT_EQ(splitOff->getIntAttribute("Colour"),
              1); // the QXR counter's second use
    // Marker 8 names a guitar program that cannot be found, so it gets neither an embedded program
    // nor a colour and keeps its QXR attributes.
    EXPECT_EQ(kept->getStringAttribute("ID"), idText(8));
    EXPECT_EQ(kept->getStringAttribute("GRemID"), kQXR);
    EXPECT_EQ(kept->getFirstChildElement(), nullptr);
    EXPECT_FALSE(kept->hasAttribute("Colour"));
}

TEST_F(SetFilesTest, GuitarColoursGoRoundFiveAndNamesStayInsideTheSetFolder)
{
    juce::String markers;
    for (int i = 0; i < 6; ++i)
        markers += marker(10 + i, i, "EffectID=\"" + juce::String(kGuitar) + "\"");
    // AC/DC loses its slash and becomes ACDC; ../Up loses the dots and the slash and becomes Up.
    writeOldLibrary(song("AC/DC", markers) + song("../Up", markers));
    ASSERT_EQ(convert(), 2);
    auto set = readSet("ACDC");
    ASSERT_NE(set, nullptr);
    juce::Array<int> colours;
    for (auto* data : set->getChildByName("Seq")->getChildIterator())
        colours.add(data->getIntAttribute("Colour", -1));
    EXPECT_EQ(colours, juce::Array<int>({ 0, 1, 2, 3, 4, 0 }));
    EXPECT_TRUE(setFolder().getChildFile("Up.suloset").existsAsFile());
    // Taken literally, ../Up would have put its file in this folder, one above the sets.
    EXPECT_EQ(setFolder().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 0);
}

// Two songs whose names make one file name: the second set replaced the
// first. A set the disk refused was counted as written.
TEST_F(SetFilesTest, EverySongKeepsItsOwnSetAndARefusedSetIsNotCounted)
{
    const auto markers = marker(10, 1.0, "EffectID=\"" + juce::String(kGuitar) + "\"");
    writeOldLibrary(song("AC/DC", markers) + song("ACDC", markers) + song("~ACDC", markers));
    ASSERT_EQ(convert(), 3);
    for (const char* name : { "ACDC", "ACDC 2", "ACDC 3" })
        EXPECT_NE(readSet(name), nullptr) << name;
    // An empty folder is made again, so the refusal below comes from the size limit and not from a
    // missing folder or from names already taken.
    setFolder().deleteRecursively();
    setFolder().createDirectory();
    // This comes after the old library is written, since that write would meet the limit too. No
    // set fits into it, so all three songs fail.
    const tumbra::test::FileSizeLimit fullDisk(16);
    EXPECT_EQ(convert(), 0);
}

TEST_F(SetFilesTest, ACancelledConversionWritesNothing)
{
    writeOldLibrary(song("Lead", marker(1, 1.0, "EffectID=\"" + juce::String(kGuitar) + "\"")));
    LibrarySuloSetConverter converter;
    // convert is called directly on this thread and finds the request to stop already there,
    // before it has handled a song.
    converter.signalThreadShouldExit();
    converter.convert();
    EXPECT_EQ(converter.getConvertedCount(), 0);
    EXPECT_FALSE(converter.wasWritten());
    EXPECT_EQ(setFolder().getNumberOfChildFiles(juce::File::findFiles), 0);
}

TEST_F(SetFilesTest, MissingOrUnusableOldLibrariesHaveNothingToConvert)
{
    LibrarySuloSetConverter converter;
    EXPECT_FALSE(LibrarySuloSetConverter::isOldLibraryExisted());
    EXPECT_EQ(converter.getNumAutoChangeSongs(), 0);
    for (const juce::String text : { "<Root", "<Root><Libraries/></Root>" })
    {
        writeFile(juce::File(CTULibraryManager::GetLibraryFilePath(false)), text);
        EXPECT_EQ(converter.getNumAutoChangeSongs(), 0) << text;
        EXPECT_EQ(convert(), 0) << text;
    }
}

TEST_F(SetFilesTest, OpeningASetAddsItsMissingProgramsAndTheSongUnderANewIdentifier)
{
    const juce::String both = "EffectID=\"" + juce::String(kGuitar) + "\" GRemID=\"" + kQXR + "\" GRemOnOff=\"1\"";
    writeOldLibrary(
        song("Travel", marker(1, 2.0, both) + marker(2, 0.0, "Flags=\"1\"") + marker(3, 9.0, "Flags=\"2\"")));
    ASSERT_EQ(convert(), 1);
    using M = CTULibraryManager;
    // The current library must not know the program yet, or finding it after the opening would
    // prove nothing.
    ASSERT_EQ(manager().GetItem(Tumbra::IdentifierFromText(kGuitar), "Effect_300", nullptr, true), nullptr);

    auto* opened = Tumbra::SuloSetFile::open(setFolder().getChildFile("Travel.suloset"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetParent(), list(M::kAllMusicID));
    // One new identifier serves as both ID and OriginalID. It differs from the song's ID in the
    // old library, and the same set can be opened a second time below.
    EXPECT_EQ(opened->GetID(), opened->GetOriginalID());
    EXPECT_NE(opened->GetID(), Tumbra::IdentifierFromText(idText(juce::String("Travel").hashCode() & 0xffff)));
    EXPECT_EQ(opened->GetXml()->getChildByName("Seq")->getNumChildElements(), 4);
    EXPECT_NE(manager().GetItem(Tumbra::IdentifierFromText(kGuitar), "Effect_300", nullptr, true), nullptr);
    EXPECT_NE(manager().GetItem(Tumbra::IdentifierFromText(kQXR), "QXR_300", nullptr, true), nullptr);

    // Opened again, nothing is added twice but the song.
    const int programs = list(M::kAllEffectsID)->GetNumChildren();
    ASSERT_NE(Tumbra::SuloSetFile::open(setFolder().getChildFile("Travel.suloset")), nullptr);
    EXPECT_EQ(list(M::kAllEffectsID)->GetNumChildren(), programs);

    writeFile(m_temp.child("bad.suloset"), "<Item Type=\"Effect\"/>");
    // Well-formed XML is not enough: a root item of Type Effect is no song and gives null.
    EXPECT_EQ(Tumbra::SuloSetFile::open(m_temp.child("bad.suloset")), nullptr);
}
} // namespace
} // namespace tumbra::test
