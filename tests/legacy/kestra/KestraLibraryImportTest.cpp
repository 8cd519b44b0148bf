/*
 * Runs the bank importer against a library that is saved to disk and checks where the programs end
 * up. The fixture brings up the resources, the effect manager and the library in that order and
 * takes them down in reverse. The tests write files of made-up bytes, hand them to the importer
 * and compare the master list's child count with the count before. Two tests then save, destroy
 * and load the library again; node pointers do not outlive that, so they carry only copied text
 * and numbers across.
 */
#include "legacy/kestra/TUImportKestraProgram.h"

#include "legacy/TUDataCompatibleChecker.h"

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Counts the two kinds of notice, so a test can tell one notice for a whole import from one for
// each item. Assigning {} sets both counters to zero, and the object stays registered because its
// address does not change.
class CountingListener : public CTULibraryListener
{
public:
    void OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData*) override { ++libraryChanged; }
    void OnTULibraryItemAdded(CTULibraryManager*, CTUListData*, CTUItemData*) override { ++itemAdded; }

    int libraryChanged = 0;
    int itemAdded = 0;
};

// A bank whose records differ in every family's type byte, so the import
// meets many models.
juce::File writeBank(const juce::File& folder)
{
    // Zero filled, so a name needs no terminator of its own and bytes not set below are 0.
    juce::MemoryBlock data(CTUImportKestraProgram::kBankFileSize, true);
    auto* bytes = static_cast<std::uint8_t*>(data.getData());
    for (int n = 0; n < CTUImportKestraProgram::kBankPrograms; ++n)
    {
        // Records lie back to back after the header: record 2 starts at kHeaderSize + 2 * kSize.
        auto* record = bytes + CTUImportKestraProgram::kHeaderSize + n * tagKSLEOrgProgParam::kSize;
        const auto name = juce::String("P") + juce::String(n);
        // The longest name, "P119", has four bytes, so names stay clear of byte 10, where the
        // varied bytes begin.
        std::memcpy(record, name.toRawUTF8(), static_cast<std::size_t>(name.length()));
        record[10] = static_cast<std::uint8_t>(n % 64);
        record[11] = static_cast<std::uint8_t>(n % 6);
        record[12] = static_cast<std::uint8_t>(n % 16);
        record[19] = static_cast<std::uint8_t>(n % 11);
        record[26] = static_cast<std::uint8_t>(n % 11);
        record[34] = static_cast<std::uint8_t>(n % 9);
        record[41] = static_cast<std::uint8_t>(n % 19);
        record[49] = static_cast<std::uint8_t>(n % 11);
        // Multiples of three get 1; the rest get n % 6 shifted up three bits, so programs 1, 2, 4
        // and 5 give 8, 16, 32 and 40.
        record[50] = static_cast<std::uint8_t>(n % 3 == 0 ? 1 : ((n % 6) << 3));
        record[55] = static_cast<std::uint8_t>(n % 13);
    }
    auto file = folder.getChildFile("bank.kslp");
    file.replaceWithData(data.getData(), data.getSize());
    return file;
}

class KestraLibraryImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        effects = CTUEffectManager::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        library = CTULibraryManager::CreateInstance();
        library->Load();
        library->AddListener(&listener);
    }

    void TearDown() override
    {
        // The listener belongs to the fixture and was registered by address, so it is taken off
        // before the manager goes.
        library->RemoveListener(&listener);
        CTULibraryManager::DestroyInstance();
        CTUEffectManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Looked up afresh at each call, because the tests replace the library manager and a stored
    // list pointer would not outlive it.
    CTUListData* masterPrograms() const { return library->GetMasterSourceList("Effect_300"); }

    CTUEffectManager* effects = nullptr;
    CTULibraryManager* library = nullptr;
    CountingListener listener;
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("kestra");
};
} // namespace

TEST_F(KestraLibraryImport, ABankLandsInTheMasterListAndTheSelectedListAndComesBackAfterASave)
{
    ASSERT_NE(masterPrograms(), nullptr);
    ASSERT_TRUE(folder.createDirectory());
    const auto listId = library->AddNewSourceList("Imported", "Local", CTULibraryManager::kMyLibraryFolderID,
                                                  CTUGuidManager::NewID());
    auto* userList = library->GetSourceListByID(listId);
    ASSERT_NE(userList, nullptr);
    library->SetSelectedLibrary(userList, true);
    ASSERT_EQ(library->GetSelectedSourceList(true), userList);
    const int before = masterPrograms()->GetNumChildren();
    // Making and selecting the list may already have notified the listener; from here the counts
    // belong to the import alone.
    listener = {};

    auto bank = writeBank(folder);
    CTUImportKestraProgram importer;
    EXPECT_EQ(importer.ImportKestraProgram(&bank), 0);

    EXPECT_EQ(masterPrograms()->GetNumChildren(), before + CTUImportKestraProgram::kBankPrograms);
    ASSERT_EQ(userList->GetNumChildren(), CTUImportKestraProgram::kBankPrograms);
    EXPECT_EQ(listener.libraryChanged, 1) << "the listeners hear once, at the end";
    EXPECT_EQ(listener.itemAdded, 0) << "not item by item";

    // In file order, each an alias of its own original, every one loadable.
    std::map<juce::String, juce::String> saved;
    for (int n = 0; n < userList->GetNumChildren(); ++n)
    {
        auto* alias = userList->GetChild(n);
        // With false, GetOriginal gives null for a node that is itself an original, so a non-null
        // result also proves that the child is an alias.
        auto* original = alias->GetOriginal(false);
        ASSERT_NE(original, nullptr);
        const auto* xml = original->GetXml();
        EXPECT_EQ(xml->getStringAttribute("Name"), "P" + juce::String(n));
        // Kept as text, since the nodes are gone once the library is destroyed below.
        saved[xml->getStringAttribute("ID")] = xml->toString();
        EXPECT_TRUE(effects->SetGuitarProgram(dynamic_cast<CTUItemData*>(original), true)) << "program " << n;
    }
    EXPECT_EQ(saved.size(), 120u) << "every program has its own identifier";

    ASSERT_TRUE(library->Save(CTULibraryManager::getIIILibraryFilePath()));
    library->RemoveListener(&listener);
    CTULibraryManager::DestroyInstance();
    library = CTULibraryManager::CreateInstance();
    library->Load();
    library->AddListener(&listener);

    for (const auto& [id, text] : saved)
    {
        auto* item = library->GetItem(Tumbra::IdentifierFromText(id), "Effect_300", masterPrograms(), false);
        ASSERT_NE(item, nullptr) << id;
        // The conversion may change the element it is given, so it works on a copy and leaves the
        // loaded library as it was.
        auto copy = std::make_unique<juce::XmlElement>(*item->GetXml());
        CTUDataCompatibleChecker::ConvertItemIfNeeded(copy.get());
        EXPECT_EQ(copy->toString(), text) << id;
    }
}

TEST_F(KestraLibraryImport, WithoutAnEditableListTheProgramsStillReachTheMasterList)
{
    ASSERT_TRUE(folder.createDirectory());
    library->SetSelectedLibrary(library->GetSourceListByID(CTULibraryManager::kAllEffectsID), true);
    ASSERT_EQ(library->GetSelectedSourceList(true), nullptr);
    const int before = masterPrograms()->GetNumChildren();

    juce::MemoryBlock single(124, true);
    auto file = folder.getChildFile("one.kslp");
    file.replaceWithData(single.getData(), single.getSize());
    CTUImportKestraProgram importer;
    importer.ImportKestraProgram(&file);
    EXPECT_EQ(masterPrograms()->GetNumChildren(), before + 1);

    // Nothing to read imports nothing and tells nobody.
    listener = {};
    // Three sources with nothing to read: a path with no file, a folder in place of a file, and a
    // null pointer.
    auto missing = folder.getChildFile("missing.kslp");
    importer.ImportKestraProgram(&missing);
    importer.ImportKestraProgram(&folder);
    importer.ImportKestraProgram(nullptr);
    EXPECT_EQ(masterPrograms()->GetNumChildren(), before + 1);
    EXPECT_EQ(listener.libraryChanged, 0);
}

// A 16-bit stereo WAV renamed ".kslp" imports as a program named by its block
// align, U+0004; saved as "&#4;", the name once made the whole library
// unreadable at the next start.
TEST_F(KestraLibraryImport, AProgramNamedByControlBytesSurvivesTheNextStart)
{
    ASSERT_TRUE(folder.createDirectory());
    juce::MemoryBlock bytes(124, true);
    const char name[] = "Tn\x01X\x1b";
    // Copies five bytes: T, n, 0x01, X and 0x1b. XML 1.0 admits neither control character, not
    // even as a character reference, so both have to be gone before the library is written.
    std::memcpy(static_cast<char*>(bytes.getData()) + CTUImportKestraProgram::kHeaderSize, name, sizeof(name) - 1);
    auto file = folder.getChildFile("control.kslp");
    file.replaceWithData(bytes.getData(), bytes.getSize());
    const int before = masterPrograms()->GetNumChildren();
    CTUImportKestraProgram importer;
    importer.ImportKestraProgram(&file);
    ASSERT_EQ(masterPrograms()->GetNumChildren(), before + 1);

    ASSERT_TRUE(library->Save(CTULibraryManager::getIIILibraryFilePath()));
    library->RemoveListener(&listener);
    CTULibraryManager::DestroyInstance();
    library = CTULibraryManager::CreateInstance();
    EXPECT_EQ(library->Load(), CTULibraryManager::LoadedFromLibraryFile);
    library->AddListener(&listener);
    ASSERT_EQ(masterPrograms()->GetNumChildren(), before + 1) << "the library was read, not started again";
    juce::StringArray names;
    for (int n = 0; n < masterPrograms()->GetNumChildren(); ++n)
        names.add(masterPrograms()->GetChild(n)->GetName(false));
    EXPECT_TRUE(names.contains("TnX")) << names.joinIntoString(",");
}
