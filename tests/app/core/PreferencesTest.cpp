/*
 * Checks how the preferences store fills its tree from disk and writes it back. The fixture
 * prepares an empty product folder and a bundle holding a template. Each test puts the files it
 * needs on disk, calls load(), then inspects the tree, the typed getters or the saved bytes. The
 * store is a singleton held in Preferences::sm_pInstance, so a test that wants to read back from
 * disk must destroy it and load again. The paths covered are template defaults, migration from the
 * older file name, unreadable files, saving, and change notification under the store's lock.
 */
#include "app/core/Preferences.h"

#include "foundation/GRVResource.h"
#include "platform/PlatformPaths.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using tumbra::test::readFile;
using tumbra::test::writeFile;

namespace
{
// Its numbers differ from those the tests write to disk, so a value tells where it came from: a
// CountVolume of 90 would be the template's, 70 or 75 a file's. It has no ITunes, View or Version
// element, so one seen in a tree was added later.
const char* const kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<Preferences>
  <Autoload/>
  <Recording3>
    <Settings AutoRecStop="1" CountVolume="90"/>
    <Extra Level="3"/>
  </Recording3>
  <Player><Settings Volume="80"/></Player>
</Preferences>
)";

class PreferencesTest : public ::testing::Test
{
protected:
    // The bundle member is already set up when this body runs. The template must be in place
    // before a test loads the store, and the product folder is emptied so that preferences from an
    // earlier run cannot replace the defaults.
    PreferencesTest()
    {
        productFolder().deleteRecursively();
        writeFile(bundle.resources().getChildFile("PreferencesTemplate.xml"), kTemplate);
        CGRVResource::CreateInstance();
    }

    // A test may stop at a failed ASSERT with instances still alive, so each loop runs until the
    // pointer is null instead of trusting a single call.
    ~PreferencesTest() override
    {
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
        while (CGRVResource::sm_pInstance != nullptr)
            CGRVResource::DestroyInstance();
        // This comes last because destroying a store with unsaved changes writes its file, which
        // would otherwise bring the folder back.
        productFolder().deleteRecursively();
    }

    // The fixture deletes this folder with all its contents, so XDG_DATA_HOME must name a scratch
    // directory before the tests start.
    static juce::File productFolder()
    {
        const juce::File dataHome(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}));
        return dataHome.getChildFile("NORB/Tumbra");
    }

    static juce::File newFile() { return productFolder().getChildFile("Preferences3.xml"); }
    static juce::File oldFile() { return productFolder().getChildFile("Preferences.xml"); }

    // The reference is good until the next DestroyInstance; after that a test has to call load()
    // again.
    static Preferences& load()
    {
        auto* store = Preferences::CreateInstance();
        store->Load();
        return *store;
    }

    // Decodes the raw bytes, so the line endings reach the test just as they are stored.
    static juce::String fileText()
    {
        const auto bytes = readFile(newFile());
        return juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), static_cast<int>(bytes.getSize()));
    }

    // Keeps document order, so a comparison checks the place of a section as well as its presence.
    static juce::StringArray childTags(const juce::XmlElement& element)
    {
        juce::StringArray tags;
        for (const auto* child : element.getChildIterator())
            tags.add(child->getTagName());
        return tags;
    }

    // Must stay declared before bundle, whose initializer calls temp.file(). Members are destroyed
    // in reverse, so the folder also outlives the bundle.
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle { temp.file() };
};

class RecordingListener : public Tumbra::PreferencesListener
{
public:
    void attributeChanged(const juce::String& section, const juce::String& parameter,
                          const juce::String& attribute) override
    {
        // Told under the store's lock: another thread cannot take it now.
        bool otherThreadGotIt = true;
        // The attempt needs its own thread because juce::CriticalSection is re-entrant: the
        // notifying thread could enter again even while it holds the lock. tryEnter does not
        // block, so join() cannot hang on the lock, and joining first makes the plain bool fit to
        // read.
        std::thread([&] {
            otherThreadGotIt = Preferences::sm_mCritical.tryEnter();
            if (otherThreadGotIt)
                Preferences::sm_mCritical.exit();
        }).join();
        locked.push_back(!otherThreadGotIt);
        // An empty parameter leaves two slashes in a row, as in "DefaultWebsite//URL".
        calls.push_back(section + "/" + parameter + "/" + attribute);
    }

    std::vector<juce::String> calls;
    std::vector<bool> locked;
};
} // namespace

TEST_F(PreferencesTest, WithNoFileTheTemplateAndTheLibraryPathMakeTheTreeAndSaveAppendsTheVersion)
{
    auto& store = load();
    ASSERT_NE(store.GetRoot(), nullptr);
    EXPECT_EQ(store.GetRoot()->getTagName(), "Preferences");
    // The template's three sections keep their order and the load adds ITunes after them. There is
    // no Version here yet; it turns up in the saved file below.
    EXPECT_EQ(childTags(*store.GetRoot()), juce::StringArray({ "Autoload", "Recording3", "Player", "ITunes" }));
    EXPECT_EQ(store.GetIntAttribute("Recording3", "Extra", "Level", 0), 3);
    EXPECT_EQ(store.GetStringAttribute("ITunes", "Settings", "LibraryPath", {}),
              platform::homeFolder() + "/Music/iTunes/iTunes Music Library.xml");

    store.Save();
    const auto saved = juce::parseXML(newFile());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(childTags(*saved).joinIntoString(","), "Autoload,Recording3,Player,ITunes,Version");
    EXPECT_EQ(saved->getChildByName("Version")->getStringAttribute("Version"), "3.05.0");
}

TEST_F(PreferencesTest, TheFileIsUtf8WithoutByteOrderMarkWithCrLfOnly)
{
    auto& store = load();
    store.SetAttribute("View", "Note", "Text", juce::String::fromUTF8("note \xe2\x99\xaa"));
    // GetParam is told not to create, so it relies on the SetAttribute above having made
    // View/Note. The text mixes a bare LF and a bare CR; both must come out as CR LF.
    store.GetParam("View", "Note", false)->addTextElement("line one\nline two\rline three");
    store.Save();

    const auto text = fileText();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(text.contains("line one\r\nline two\r\nline three"));
    // With the pairs taken out, a CR or LF still present must have stood alone. containsAnyOf
    // takes its argument as a set of characters, not as a sequence.
    EXPECT_FALSE(text.replace("\r\n", "").containsAnyOf("\r\n"));
    const auto bytes = readFile(newFile());
    // 0xEF is the first byte of a UTF-8 byte order mark. Without the cast, a signed char would
    // hold a negative number, never equal 0xEF, and let the check pass for any file.
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0xEF);

    Preferences::DestroyInstance();
    EXPECT_EQ(load().GetStringAttribute("View", "Note", "Text", {}), juce::String::fromUTF8("note \xe2\x99\xaa"));
}

TEST_F(PreferencesTest, OnlyTheOldFileIsMigratedAndLosesTheAutoloadSong)
{
    // Keep="1" shows that migration drops the two song attributes and not the whole Autoload
    // element.
    writeFile(oldFile(), R"(<Preferences><Autoload SongID="ab" SongSourceListID="cd" Keep="1"/>)"
                         R"(<Recording3><Settings CountVolume="70"/></Recording3></Preferences>)");
    auto& store = load();

    EXPECT_TRUE(newFile().existsAsFile());
    EXPECT_TRUE(oldFile().existsAsFile());
    // The default "none" separates a missing attribute from one that is present but empty.
    EXPECT_EQ(store.GetStringAttribute("Autoload", {}, "SongID", "none"), "none");
    EXPECT_EQ(store.GetStringAttribute("Autoload", {}, "SongSourceListID", "none"), "none");
    EXPECT_EQ(store.GetStringAttribute("Autoload", {}, "Keep", {}), "1");
    EXPECT_EQ(store.getCountingStartCountVolume(), 70);
}

// The framework's copy called a copy cut short (a full disk) a success and
// left half the old settings under the new name, which were then read,
// found unreadable, and replaced by the defaults. Now the cut copy goes and
// the settings are read from the old file.
TEST_F(PreferencesTest, AMigrationCutShortReadsTheOldFileAndLeavesNoCutCopy)
{
    // Note alone is 65536 characters, four times the 16384-byte limit set below, so the copy must
    // be cut. A copy cut there has no closing tags and could not be parsed.
    writeFile(oldFile(), "<Preferences><Recording3><Settings CountVolume=\"70\" Note=\""
                             + juce::String::repeatedString("x", 64 * 1024) + "\"/></Recording3></Preferences>");
    {
        const tumbra::test::FileSizeLimit fullDisk(16 * 1024);
        // 70 can come only from the old file; the template would give 90.
        EXPECT_EQ(load().getCountingStartCountVolume(), 70);
        EXPECT_FALSE(newFile().existsAsFile()) << "no cut copy under the new name";
        EXPECT_EQ(Preferences::sm_pInstance->GetFileKeptAside(), juce::File());
        Preferences::sm_pInstance->GetRoot()->deleteAllChildElements(); // nothing to save while the disk is full
    }
    EXPECT_TRUE(oldFile().existsAsFile());
}

TEST_F(PreferencesTest, WithBothFilesTheOldOneIsIgnoredAndTheAutoloadSongStays)
{
    // Three different volumes tell the sources apart: 1 is the old file, 2 the new one, 80 the
    // template. Removing the song belongs to migration, so the SongID in the new file survives.
    writeFile(oldFile(), R"(<Preferences><Player><Settings Volume="1"/></Player></Preferences>)");
    writeFile(newFile(), R"(<Preferences><Autoload SongID="ab"/><Player><Settings Volume="2"/></Player></Preferences>)");
    auto& store = load();
    EXPECT_EQ(store.GetIntAttribute("Player", "Settings", "Volume", 0), 2);
    EXPECT_EQ(store.GetStringAttribute("Autoload", {}, "SongID", {}), "ab");
}

TEST_F(PreferencesTest, AnExistingSectionIsNotCompletedFromTheTemplate)
{
    // The template fills in whole sections that are missing. Recording3 exists here, so its Extra
    // child is not added, while the absent Player section is.
    writeFile(newFile(), R"(<Preferences><Recording3><Settings CountVolume="75"/></Recording3></Preferences>)");
    auto& store = load();
    EXPECT_EQ(store.GetParam("Recording3", "Extra", false), nullptr);
    EXPECT_EQ(store.GetIntAttribute("Recording3", "Extra", "Level", -1), -1);
    EXPECT_TRUE(store.IsAutoRecStopEnabled()); // the caller's default, not the template's value
    EXPECT_EQ(store.getCountingStartCountVolume(), 75);
    EXPECT_NE(store.GetSection("Player", false), nullptr);
}

TEST_F(PreferencesTest, AFileThatDoesNotParseIsKeptAsideAndNotOverwrittenWithDefaults)
{
    const auto aside = productFolder().getChildFile("Preferences3.xml.unreadable");
    // Four ways to fail: empty, no markup, elements left open, and a malformed instruction. The
    // backslash in the last keeps the compiler from reading two question marks and a bracket as a
    // trigraph; the string itself holds no backslash.
    for (const char* broken : { "", "not xml at all", "<Preferences><Player Volume=\"7\">", "<t><?\?>y" })
    {
        SCOPED_TRACE(broken);
        writeFile(newFile(), broken);
        ASSERT_TRUE(newFile().create()); // also the 0-byte file
        load();
        EXPECT_EQ(Preferences::sm_pInstance->GetFileKeptAside(), aside) << "the start can name it";
        EXPECT_EQ(Preferences::sm_pInstance->GetRoot()->getTagName(), "Preferences");
        EXPECT_NE(Preferences::sm_pInstance->GetSection("Player", false), nullptr) << "the template's defaults";
        // Destroying the store saves only when something changed. The unreadable file was moved
        // aside and the defaults are untouched, so no new file may appear.
        Preferences::DestroyInstance();
        EXPECT_FALSE(newFile().exists()) << "nothing changed, so nothing is written";
        EXPECT_TRUE(aside.existsAsFile());
        EXPECT_EQ(readFile(aside), juce::MemoryBlock(broken, std::strlen(broken)));

        // A change is saved as usual; the file kept aside stays, and the next
        // one that fails takes a numbered name.
        load().SetAttribute("Player", "Settings", "Volume", 5);
        Preferences::DestroyInstance();
        EXPECT_EQ(load().GetIntAttribute("Player", "Settings", "Volume", 0), 5);
        EXPECT_EQ(Preferences::sm_pInstance->GetFileKeptAside(), juce::File());
        Preferences::DestroyInstance();
        // The first kept file still holds the plain ".unreadable" name, so this second failure has
        // to end up under ".unreadable.2".
        writeFile(newFile(), broken);
        ASSERT_TRUE(newFile().create());
        load();
        Preferences::DestroyInstance();
        EXPECT_TRUE(productFolder().getChildFile("Preferences3.xml.unreadable.2").existsAsFile());
        // The next text expects the unnumbered name again, so both kept files must be gone before
        // it starts.
        productFolder().deleteRecursively();
    }
}

// A file beside the preferences named like an old temporary may be the
// user's: the load leaves it, and a save leaves nothing of its own.
TEST_F(PreferencesTest, SavesLeaveNoTemporaryAndLoadTakesNothingByItsName)
{
    const auto lookAlike = productFolder().getChildFile("Preferences3.xml.tmp-Ab12Cd");
    writeFile(lookAlike, "<Preferences><Play");
    auto& store = load();
    EXPECT_TRUE(lookAlike.existsAsFile());
    EXPECT_TRUE(store.Save());
    lookAlike.deleteFile();
    // The look-alike has just been deleted by the test itself, so the one file left is the saved
    // Preferences3.xml.
    EXPECT_EQ(productFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
}

TEST_F(PreferencesTest, NonFiniteNumbersReadAsTheDefault)
{
    // -1e999 is too large for a double and overflows to minus infinity. C is an ordinary number
    // and shows that finite values still get through.
    writeFile(newFile(), R"(<Preferences><Recording3><Settings Threhold="nan" A="inf" B="-1e999" C="0.25"/></Recording3></Preferences>)");
    auto& store = load();
    // The default is the float 0.53f widened to double, which is 0.5299999713897705 and not 0.53.
    EXPECT_DOUBLE_EQ(store.getCountingStartThreshold(), static_cast<double>(0.53f));
    for (const char* attribute : { "A", "B" })
        EXPECT_EQ(store.GetDoubleAttribute("Recording3", "Settings", attribute, 2.0), 2.0) << attribute;
    EXPECT_EQ(store.GetDoubleAttribute("Recording3", "Settings", "C", 2.0), 0.25);
}

TEST_F(PreferencesTest, TypedReadsUseThePerCallDefaultsAndReadTheirText)
{
    auto& store = load();
    store.SetAttribute("T", "P", "Yes", juce::String("yes"));
    store.SetAttribute("T", "P", "No", juce::String("no"));
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // this gives -42.
    store.SetAttribute("T", "P", "Padded", juce::String("  -42abc"));
    store.SetAttribute("T", "P", "Empty", juce::String());

    EXPECT_TRUE(store.GetBoolAttribute("T", "P", "Yes", false));
    EXPECT_FALSE(store.GetBoolAttribute("T", "P", "No", true));
    EXPECT_TRUE(store.GetBoolAttribute("T", "P", "Absent", true));
    EXPECT_FALSE(store.GetBoolAttribute("T", "P", "Absent", false));
    EXPECT_EQ(store.GetIntAttribute("T", "P", "Padded", 0), -42);
    // The default stands in for a missing attribute only. "yes" is present but has no digits, so
    // it reads as 0 and not as 5; likewise the empty string below comes back empty.
    EXPECT_EQ(store.GetIntAttribute("T", "P", "Yes", 5), 0);
    EXPECT_EQ(store.GetStringAttribute("T", "P", "Empty", "default"), "");
    EXPECT_EQ(store.GetStringAttribute("T", "Absent", "Empty", "default"), "default");
    EXPECT_EQ(store.GetSection("Nowhere", false), nullptr); // reads create nothing
    EXPECT_EQ(store.GetParam("T", "Nowhere", false), nullptr);

    EXPECT_EQ(store.getCountingStartThreshold(), 0.5299999713897705);
    EXPECT_EQ(store.getCountingStartRecTiming(), 0);
    store.setCountingStartThreshold(0.125);
    store.SetAutoRecStopEnabled(false);
    EXPECT_EQ(store.GetStringAttribute("Recording3", "Settings", "AutoRecStop", {}), "0");
    EXPECT_EQ(store.getCountingStartThreshold(), 0.125);
}

TEST_F(PreferencesTest, SetAttributeCreatesWhatIsMissingAndTellsEveryListenerEveryTimeUnderTheLock)
{
    auto& store = load();
    RecordingListener first, second;
    store.AddListener(&first);
    store.AddListener(&second);

    store.SetAttribute("New", "Param", "Value", 1);
    // Setting the same value again must still notify, hence the repeated entry expected below.
    store.SetAttribute("New", "Param", "Value", 1);
    // An empty parameter name puts the attribute on the section element itself.
    store.SetAttribute("DefaultWebsite", {}, "URL", juce::String("https://example.org/"));

    EXPECT_THAT(first.calls, ::testing::ElementsAre("New/Param/Value", "New/Param/Value", "DefaultWebsite//URL"));
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_THAT(first.locked, ::testing::Each(true));
    EXPECT_EQ(store.GetParam("DefaultWebsite", {}, false), store.GetSection("DefaultWebsite", false));
    EXPECT_EQ(store.GetSection("DefaultWebsite", false)->getStringAttribute("URL"), "https://example.org/");
    // The listeners are locals, while the store lives until the fixture is torn down, so they must
    // be taken off before they go out of scope.
    store.RemoveListener(&first);
    store.RemoveListener(&second);
}

TEST_F(PreferencesTest, ReplaceSectionReplacesInPlaceAppendsOrLeavesItsOwnElementAlone)
{
    auto& store = load();
    // Not deleted here: the check below finds this very pointer in the tree, and a
    // juce::XmlElement deletes its children.
    auto* replacement = new juce::XmlElement("Recording3");
    replacement->setAttribute("Mine", 1);
    store.ReplaceSection(replacement);
    EXPECT_EQ(childTags(*store.GetRoot()).indexOf("Recording3"), 1);
    EXPECT_EQ(store.GetSection("Recording3", false), replacement);

    // Both elements already belong to the tree, one as a section and one nested inside it. They
    // must be left as they are, since an element cannot be linked in twice; the Volume of 80 shows
    // that nothing was lost.
    store.ReplaceSection(store.GetSection("Player", false));
    store.ReplaceSection(store.GetParam("Player", "Settings", false));
    EXPECT_EQ(store.GetIntAttribute("Player", "Settings", "Volume", 0), 80);

    store.ReplaceSection(new juce::XmlElement("Added"));
    EXPECT_EQ(childTags(*store.GetRoot()).strings.getLast(), "Added");
}

TEST_F(PreferencesTest, AVersionElementAnywhereAmongTheSectionsIsUpdatedInPlace)
{
    writeFile(newFile(), R"(<Preferences><Version Version="2.0.0"/><Player/></Preferences>)");
    auto& store = load();
    store.Save();
    const auto saved = juce::parseXML(newFile());
    // Sections from the file keep their places, and the missing ones follow in template order,
    // then ITunes. Version stays first because Save changes the existing element instead of
    // appending another.
    EXPECT_EQ(childTags(*saved).joinIntoString(","), "Version,Player,Autoload,Recording3,ITunes");
    EXPECT_EQ(saved->getChildByName("Version")->getStringAttribute("Version"), "3.05.0");
}
