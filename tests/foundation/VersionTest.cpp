/*
 * Exercises the shared store of installed versions, a singleton that keeps keys as attributes of
 * one XML element and writes them back on Save or on the last release. A test opens the store in
 * the order create, name the file, load, then changes keys, releases it and inspects the file
 * itself or a freshly opened store. Instance and file both outlive a single test, so the fixture
 * clears them at both ends. Other programs are played by direct writes to the file and, in the
 * last test, by a real child process.
 */
#include "foundation/Version.h"

#include "foundation/GRVXmlFile.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using tumbra::test::readFile;
using tumbra::test::writeFile;

namespace
{
class VersionTest : public ::testing::Test
{
protected:
    // Removes whatever an interrupted earlier run may have left, since several tests depend on
    // starting without a file.
    VersionTest() { companyFolder().deleteRecursively(); }

    ~VersionTest() override
    {
        // The release has to come first: dropping the last reference saves pending changes, which
        // must not happen after the folder has been cleared.
        releaseStore();
        companyFolder().deleteRecursively();
    }

    static juce::File companyFolder()
    {
        // The whole folder below this path is deleted around each test, so XDG_DATA_HOME has to
        // name a scratch location before the tests run.
        const juce::File dataHome(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}));
        return dataHome.getChildFile("NORB");
    }

    static juce::File versionFile() { return companyFolder().getChildFile("Version.xml"); }

    // The store as every program of the family opens it.
    static CVersion& openStore()
    {
        // Each call adds a reference, which the tests hand back through releaseStore.
        auto* store = CVersion::CreateInstance();
        store->createFile("NORB", "Version");
        store->Load();
        return *store;
    }

    static void releaseStore()
    {
        // Loops on the pointer because a test may hold several references, and only the last
        // release writes the file and clears the pointer.
        while (CVersion::sm_pInstance != nullptr)
            CVersion::DestroyInstance();
    }

    static std::unique_ptr<juce::XmlElement> fileRoot() { return CGRVXmlFile::Read(versionFile()); }

    static juce::String fileText()
    {
        const auto bytes = readFile(versionFile());
        return juce::String::fromUTF8(static_cast<const char*>(bytes.getData()),
                                      static_cast<int>(bytes.getSize()));
    }
};

// Every CR is followed by LF and every LF preceded by CR.
bool hasOnlyCrLfLineEnds(const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*>(bytes.getData());
    for (std::size_t i = 0; i < bytes.getSize(); ++i)
    {
        // A CR as the very last byte fails as well, and the size test before it keeps the
        // look-ahead inside the block. "a\r\n" passes, while "\r\r\n" fails at its first byte.
        if (text[i] == '\r' && (i + 1 == bytes.getSize() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}
} // namespace

TEST_F(VersionTest, FirstRunCreatesTheFolderAndWritesExactlyTheKeysSet)
{
    ASSERT_FALSE(companyFolder().exists());
    auto* store = CVersion::CreateInstance();
    store->createFile("NORB", "Version");
    EXPECT_TRUE(companyFolder().isDirectory());
    // Naming the file creates the folder only. The file itself appears when the store is saved.
    EXPECT_FALSE(versionFile().exists());

    store->Load();
    EXPECT_EQ(store->GetStringAttribute("Tumbra", ""), "");
    store->SetAttribute("TumbraSoftware", juce::String("3.05.0"));
    store->SetAttribute("Tumbra", juce::String("3.05.0"));
    store->SetAttribute("TumbraUSBDriver", juce::String("1.05"));
    releaseStore();

    // Compared as a whole, so this fixes the declaration, the blank line, the CR LF ends and the
    // attributes in the order in which they were set.
    EXPECT_EQ(fileText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "\r\n"
                          "<Version TumbraSoftware=\"3.05.0\" Tumbra=\"3.05.0\""
                          " TumbraUSBDriver=\"1.05\"/>\r\n");
}

TEST_F(VersionTest, FileIsUtf8WithCrLfOnlyAndASecondSaveWritesTheSameBytes)
{
    // A file from elsewhere with LF line ends and a line break inside text.
    writeFile(versionFile(),
              "<?xml version=\"1.0\"?>\n<Version Old=\"1.0\">\n  <Note>one\ntwo</Note>\n</Version>\n");
    auto& store = openStore();
    for (int i = 0; i < 6; ++i)
        store.SetAttribute("ProductWithALongName" + juce::String(i), juce::String("10.20.30"));
    store.SetAttribute("Accented", juce::String::fromUTF8("Größe 日本語"));
    // Both kinds of line break must come back unchanged below, yet the file may contain only CR
    // LF. They therefore have to be written in escaped form rather than as raw breaks inside the
    // attribute.
    store.SetAttribute("Multiline", juce::String("a\nb\r\nc"));
    store.Save();
    const auto first = readFile(versionFile());
    // Saving takes the file's present content into account, so a second save could alter text it
    // had written itself, for instance by turning the break inside Note into CR CR LF. Equal bytes
    // rule that out.
    store.Save();
    EXPECT_EQ(readFile(versionFile()), first);

    const auto text = fileText();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"))
        << "no byte-order mark, declaration first";
    EXPECT_TRUE(hasOnlyCrLfLineEnds(first));
    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(static_cast<const char*>(first.getData()),
                                                     static_cast<int>(first.getSize())));
    // The nine spaces match the width of "<Version ", so wrapped attributes line up under the
    // first one.
    EXPECT_TRUE(text.contains("\r\n         ProductWithALongName")) << "attributes wrap at the line width";

    releaseStore();
    auto& reader = openStore();
    EXPECT_EQ(reader.GetStringAttribute("Old", ""), "1.0");
    EXPECT_EQ(reader.GetStringAttribute("ProductWithALongName5", ""), "10.20.30");
    EXPECT_EQ(reader.GetStringAttribute("Accented", ""), juce::String::fromUTF8("Größe 日本語"));
    EXPECT_EQ(reader.GetStringAttribute("Multiline", ""), "a\nb\r\nc");
}

TEST_F(VersionTest, FileThatDoesNotParseIsKeptAsideAndOnlyAChangeWritesANewOne)
{
    const auto aside = companyFolder().getChildFile("Version.xml.unreadable");
    // The inputs are an empty file, one cut off inside a value, one with a malformed processing
    // instruction and one that is not XML. The backslash in the third keeps the two question marks
    // and the bracket from forming a trigraph.
    for (const char* broken : { "", "<Version Tumbra=\"3.0", "<Version A=\"1\"><?\?>y", "not xml at all" })
    {
        SCOPED_TRACE(broken);
        writeFile(versionFile(), broken);
        ASSERT_TRUE(versionFile().create()); // also the 0-byte file
        // Opened and released without a change: the damaged file is moved aside, but nothing may
        // be written in its place.
        openStore();
        releaseStore();
        EXPECT_FALSE(versionFile().exists()) << "no empty store is written over every product's versions";
        EXPECT_TRUE(aside.existsAsFile());
        EXPECT_EQ(readFile(aside), juce::MemoryBlock(broken, std::strlen(broken)));

        // The second opening finds no file and starts empty, and this time a key is set, so the
        // release does write.
        auto& store = openStore();
        EXPECT_EQ(store.GetStringAttribute("Tumbra", "absent"), "absent");
        store.SetAttribute("Tumbra", juce::String("3.05.0"));
        releaseStore();

        const auto root = fileRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getTagName(), "Version");
        EXPECT_EQ(root->getNumAttributes(), 1);
        EXPECT_EQ(root->getStringAttribute("Tumbra"), "3.05.0");
        // Clears the file put aside as well, so that the next input cannot pass on the result of
        // this one.
        companyFolder().deleteRecursively();
        companyFolder().createDirectory();
    }
}

TEST_F(VersionTest, AReadOnlyStoreNeverWritesAndASaveKeepsWhatOthersWroteSince)
{
    writeFile(versionFile(), "<Version Tumbra=\"3.05.0\"/>");
    // An updater window opened before the install, and the main program.
    auto* updater = CVersion::CreateInstance();
    updater->createFile("NORB", "Version");
    // The argument opens the store read-only. Save then returns false, and the final release
    // leaves the file as it was despite the changed key.
    updater->Load(true);
    updater->SetAttribute("Tumbra", juce::String("2.0"));
    EXPECT_FALSE(updater->Save());
    releaseStore();
    EXPECT_EQ(fileRoot()->getStringAttribute("Tumbra"), "3.05.0");

    auto& mine = openStore();
    mine.SetAttribute("TumbraSoftware", juce::String("1.1"));
    writeFile(versionFile(), "<Version Tumbra=\"3.06.0\" TumbraSoftware=\"1.0\"/>"); // another program, meanwhile
    // The save merges key by key. Tumbra was not set here, so the file's newer 3.06.0 wins over
    // the 3.05.0 loaded earlier, while TumbraSoftware was set here and 1.1 replaces the file's
    // 1.0.
    EXPECT_TRUE(mine.Save());
    // The merged value also reaches the store in memory, not just the file.
    EXPECT_EQ(mine.GetStringAttribute("Tumbra", ""), "3.06.0");
    releaseStore();
    const auto root = fileRoot();
    EXPECT_EQ(root->getStringAttribute("Tumbra"), "3.06.0");
    EXPECT_EQ(root->getStringAttribute("TumbraSoftware"), "1.1");
}

TEST_F(VersionTest, TypedReadsConvertTheTextAndAbsentKeysGiveTheDefault)
{
    writeFile(versionFile(), "<Version Tumbra=\"3.05.0\" Yes=\"yes\" True=\"True\" Zero=\"0\" No=\"no\"/>");
    auto& store = openStore();
    store.SetAttribute("Count", 7);
    store.SetAttribute("Ratio", 1.5);
    // Releasing and reopening sends the int and the double through the file, so the reads below
    // start from text.
    releaseStore();
    auto& reader = openStore();

    EXPECT_EQ(reader.GetStringAttribute("TumbraUSBDriver", ""), "");
    EXPECT_EQ(reader.GetStringAttribute("tumbra", "none"), "none") << "keys are case-sensitive";
    // Number reads take the leading part that parses and ignore the rest: "3.05.0" gives 3 as an
    // int and 3.05 as a double. The default applies only when the key is absent.
    EXPECT_EQ(reader.GetIntAttribute("Tumbra", -1), 3);
    EXPECT_DOUBLE_EQ(reader.GetDoubleAttribute("Tumbra", -1.0), 3.05);
    EXPECT_EQ(reader.GetIntAttribute("Count", -1), 7);
    EXPECT_DOUBLE_EQ(reader.GetDoubleAttribute("Ratio", -1.0), 1.5);
    EXPECT_EQ(reader.GetIntAttribute("Absent", 42), 42);
    EXPECT_DOUBLE_EQ(reader.GetDoubleAttribute("Absent", 2.5), 2.5);

    // For keys that exist, the default is the opposite of the expected value, so a read that
    // merely returned its default would fail. The absent key is tried with both defaults.
    const struct
    {
        const char* key;
        bool defaultValue;
        bool expected;
    } bools[] = {
        { "Yes", false, true }, { "True", false, true }, { "Zero", true, false },
        { "No", true, false },  { "Absent", true, true }, { "Absent", false, false },
    };
    for (const auto& b : bools)
        EXPECT_EQ(reader.GetBoolAttribute(b.key, b.defaultValue), b.expected) << b.key;
}

TEST_F(VersionTest, BeforeLoadReadsGiveDefaultsAndTheFileIsLeftAlone)
{
    writeFile(versionFile(), "<Version Tumbra=\"3.05.0\"/>");
    const auto before = readFile(versionFile());

    auto* store = CVersion::CreateInstance();
    EXPECT_EQ(store->GetStringAttribute("Tumbra", "default"), "default");
    store->createFile("NORB", "Version");
    EXPECT_EQ(store->GetIntAttribute("Tumbra", 9), 9);
    // Changes made before Load must never reach the disk. The store does not know the existing
    // keys yet, and writing now would lose the other products' versions.
    store->SetAttribute("TumbraUSBDriver", juce::String("1.05"));
    store->Save();
    releaseStore();

    EXPECT_EQ(readFile(versionFile()), before);
}

TEST_F(VersionTest, KeysThatAreNotXmlNamesAreIgnoredSoTheFileStaysReadable)
{
    auto& store = openStore();
    store.SetAttribute("Tumbra", juce::String("3.05.0"));
    // An empty name, a space, a leading digit and a quote are each illegal in an XML attribute
    // name. A single one in the file would stop it from parsing, and the next load would put all
    // versions aside.
    for (const char* key : { "", "Tumbra Software", "1Tumbra", "Tumbra\"" })
        store.SetAttribute(key, juce::String("x"));
    releaseStore();

    const auto root = fileRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNumAttributes(), 1);
    EXPECT_EQ(root->getStringAttribute("Tumbra"), "3.05.0");
}

TEST_F(VersionTest, FailedWriteIsReportedAndTheTreeKeepsItsValues)
{
    auto& store = openStore();
    // A folder (that cannot simply be removed) where the file should be.
    writeFile(versionFile().getChildFile("occupant"), "x");
    // The store was opened before the folder took the file's place, so the failure arises in the
    // write and not in the load.
    store.SetAttribute("Tumbra", juce::String("3.05.0"));
    EXPECT_FALSE(store.Save());

    EXPECT_TRUE(versionFile().isDirectory());
    // The one remaining entry is the folder named Version.xml. A temporary file left behind by the
    // failed write would make it two.
    EXPECT_EQ(companyFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1) << "no temporary left";
    EXPECT_EQ(store.GetStringAttribute("Tumbra", ""), "3.05.0");
}

TEST_F(VersionTest, WritesFromSeveralThreadsAreAllKept)
{
    auto& store = openStore();
    constexpr int threadCount = 4;
    constexpr int keysPerThread = 1000;
    std::atomic<int> waiting { threadCount };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&store, &waiting, t] {
            // Start together so that the writes overlap.
            --waiting;
            // A simple starting gate: the counter begins at 4, each thread takes one off and
            // yields until it reaches 0, so none starts writing before the last has arrived.
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (int i = 0; i < keysPerThread; ++i)
            {
                // Keys differ between threads, such as Product2_17, so no write replaces another
                // and each one lost lowers the final count below 4000.
                const auto key = "Product" + juce::String(t) + "_" + juce::String(i);
                store.SetAttribute(key, i);
            }
        });
    // The threads hold a reference to the store, so they must all have ended before the release
    // destroys it.
    for (auto& thread : threads)
        thread.join();
    releaseStore();

    const auto root = fileRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNumAttributes(), threadCount * keysPerThread);
}

TEST_F(VersionTest, AnotherProcessReadsAndExtendsWhatThisOneWrote)
{
    openStore().SetAttribute("Tumbra", juce::String("3.05.0"));
    // Writes the file before the child starts, since the child sees only what is on disk.
    releaseStore();

    // The child inherits this test's home and data folders.
    juce::ChildProcess writer;
    const juce::StringArray command { TUMBRA_VERSION_STORE_WRITER, "TumbraUSBDriver", "1.05" };
    ASSERT_TRUE(writer.start(command, 0));
    // Waiting for the exit matters: the child writes the file on its own last release, and reading
    // earlier could miss its key.
    ASSERT_TRUE(writer.waitForProcessToFinish(30000));
    EXPECT_EQ(writer.getExitCode(), 0u);

    auto& reader = openStore();
    EXPECT_EQ(reader.GetStringAttribute("Tumbra", ""), "3.05.0");
    EXPECT_EQ(reader.GetStringAttribute("TumbraUSBDriver", ""), "1.05");
}
