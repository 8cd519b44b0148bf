// Stands in for another program of the product family: opens the
// installed-versions store, sets one key and releases the store, which writes
// the file.
//
//   version_store_writer <key> <value>

#include "foundation/Version.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;

    auto* store = CVersion::CreateInstance();
    store->createFile("NORB", "Version");
    store->Load();
    store->SetAttribute(juce::String::fromUTF8(argv[1]), juce::String::fromUTF8(argv[2]));
    CVersion::DestroyInstance();
    return 0;
}
