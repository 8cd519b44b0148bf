// A file of the program's bundle: the localized string table and the other
// XML documents, and the images, each decoded by content.

#include "foundation/GRVImageDecoder.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tumbra::fuzz::Input input(data, size);
    if ((input.byte() & 1) != 0)
    {
        const auto image = CGRVImageDecoder::Decode(input.rest(), input.restSize());
        if (image.isValid() && (image.getWidth() <= 0 || image.getHeight() <= 0))
            tumbra::fuzz::fail("an image without pixels");
        return 0;
    }
    const auto root = CGRVXmlFile::ParseBytes(input.rest(), input.restSize(), CGRVResource::kMaxXmlBytes);
    if (root == nullptr)
        return 0;
    // What the resources ask of the string table, and what a save writes.
    for (const auto* entry : root->getChildIterator())
        if (!entry->isTextElement())
            entry->getStringAttribute("Text").trimStart();
    // A saved document reads, and saving what was read writes the same
    // bytes. (The first save may join texts that a dropped comment or
    // instruction had split.)
    const auto written = CGRVXmlFile::Serialise(*root);
    const auto reread = CGRVXmlFile::ParseBytes(written.getData(), written.getSize());
    if (reread == nullptr)
        tumbra::fuzz::fail("a saved document does not read");
    if (CGRVXmlFile::Serialise(*reread) != written)
        tumbra::fuzz::fail("a document reads back different after a save");
    return 0;
}
