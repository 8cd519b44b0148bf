// The installed-versions store every program of the family shares, and an
// installer's receipt (a property list), as they are found on disk.

#include "foundation/GRVLocalVersion.h"
#include "foundation/Version.h"
#include "fuzz/FuzzSupport.h"

namespace
{
juce::File companyFolder()
{
    return tumbra::fuzz::privateHome().getChildFile(".local/share/NORB");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    companyFolder().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tumbra::fuzz::Input input(data, size);
    // The lowest bit of the first byte picks the mode: 0x03 loads the store read-only, 0x02
    // writable. The bytes after it are the file's content.
    const bool readOnly = (input.byte() & 1) != 0;
    const auto folder = companyFolder();
    // Clears what the previous run left, the receipt included, so that a run depends on its own
    // input alone.
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile("Version.xml");
    file.replaceWithData(input.rest(), input.restSize());
    // replaceWithData() deletes the file when there are no bytes to write, so an empty input needs
    // this to leave an empty store; for a file that exists it changes nothing.
    file.create();

    auto* store = CVersion::CreateInstance();
    store->createFile("NORB", "Version");
    store->Load(readOnly);
    store->GetStringAttribute("Tumbra", {});
    store->GetIntAttribute("Tumbra", 0);
    store->GetDoubleAttribute("Tumbra", 0.0);
    store->SetAttribute("FuzzProduct", juce::String("1.0"));
    // Destroyed before the file is compared, so that the check also covers a write made on the way
    // out.
    CVersion::DestroyInstance();
    juce::MemoryBlock now;
    if (readOnly
        && (!file.loadFileAsData(now) || now.getSize() != input.restSize()
            || (now.getSize() > 0 && std::memcmp(now.getData(), input.rest(), now.getSize()) != 0)))
        tumbra::fuzz::fail("a read-only store changed the file");

    // The same bytes as a receipt.
    const auto receipt = folder.getChildFile("Receipts/Fuzz.pkg/Contents/Info.plist");
    receipt.getParentDirectory().createDirectory();
    // No create() follows here: an empty input stands for a missing receipt.
    receipt.replaceWithData(input.rest(), input.restSize());
    CGRVLocalVersion::getLocalVersionString("Fuzz", folder.getChildFile("Receipts").getFullPathName());
    const CInfoPlistParser plist(receipt.getFullPathName());
    plist.getPlistVersion();
    return 0;
}
