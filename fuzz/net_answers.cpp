// An answer of the online exchange service as it comes off the wire: parsed
// from the body's bytes, its statuses and messages read the way the post,
// the sign-in and the search read them, and a search answer's items made
// into the online results list.

#include "foundation/GRVXmlFile.h"
#include "fuzz/FuzzSupport.h"
#include "gui/library/online/TUOnLine.h"
#include "gui/library/online/TUTumbraNetAPIParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto answer = CGRVXmlFile::ParseBytes(data, size);
    {
        CTUTumbraNetAPIParser parser(answer.get());
        parser.apiVersion();
        if (parser.postStatus() == CTUTumbraNetAPIParser::NoPostStatus)
            parser.authStatus();
        parser.postMessage();
        parser.authMessage();
        if (auto* results = parser.searchResults(); results != nullptr && !results->hasTagName("items"))
            tumbra::fuzz::fail("the search results are not the answer's items");
    }
    const auto searchId = juce::Uuid();
    const auto library = CTUOnLine::CreateLibraryFromSearchAnswer(searchId, "words", std::move(answer));
    if (library == nullptr || library->getStringAttribute("SearchID") != searchId.toString())
        tumbra::fuzz::fail("a search answer gave no results list");
    for (const auto* item : library->getChildIterator())
        if (!item->hasTagName("Item") || item->getStringAttribute("Place") != "Online")
            tumbra::fuzz::fail("a search result is no online item");
    return 0;
}
