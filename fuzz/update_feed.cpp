// The update feed's answer as both updater programs read it, and the
// package names taken from its addresses.

#include "foundation/Version.h"
#include "fuzz/FuzzSupport.h"
#include "updater/feed/RssDataSource.h"
#include "updater/feed/UpdateFeed.h"
#include "updater/window/PackageDownload.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The raw bytes as an address: whatever name comes out stays in its folder.
    const auto name = PackageDownload::packageFileName(tumbra::fuzz::textOf(data, size));
    if (name.containsAnyOf("/~\\") || name == "." || name == "..")
        tumbra::fuzz::fail("a package name leads out of its folder");

    const auto feed = UpdateFeed::parseBody(data, size);
    if (feed == nullptr)
        return 0;
    auto* source = CRssDataSource::CreateInstance();
    source->setDataSource(feed.get());
    for (int row = 0; row < source->getNumItems(); ++row)
    {
        for (const char* column : { "title", "description", "version", "size", "url", "date" })
            source->getItemContentAt(column, row);
        source->getItemAttributeAt("ticked", row);
        source->setAdditionalItemAttribute(row, "ticked", "0");
        const auto fileName = PackageDownload::packageFileName(source->getItemContentAt("url", row));
        if (fileName.containsAnyOf("/~\\"))
            tumbra::fuzz::fail("a package name leads out of its folder");
    }
    CRssDataSource::DestroyInstance();
    return 0;
}
