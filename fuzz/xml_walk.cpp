// A document read by walking it, as the start after a crash reads a library
// of many songs without building its tree: the walk takes exactly what the
// reader takes, and hands on a whole document, every element it opens
// closed again.

#include "foundation/GRVXmlFile.h"
#include "fuzz/FuzzSupport.h"

namespace
{
juce::File documentFile()
{
    return tumbra::fuzz::privateHome().getChildFile("walk").getChildFile("document.xml");
}

class Depth : public CGRVXmlFile::Visitor
{
public:
    void startElement(const char* tag, const char* const* attributes) override
    {
        if (tag == nullptr || attributes == nullptr)
            tumbra::fuzz::fail("an element without its tag or attributes");
        for (auto* pair = attributes; pair[0] != nullptr; pair += 2)
            if (pair[1] == nullptr)
                tumbra::fuzz::fail("an attribute without its value");
        ++depth;
        ++elements;
    }
    void text(const char* text, std::size_t size) override
    {
        if (depth <= 0 || (text == nullptr && size > 0))
            tumbra::fuzz::fail("text outside every element");
    }
    void endElement() override
    {
        if (--depth < 0)
            tumbra::fuzz::fail("an element closed that was never opened");
    }
    int depth = 0;
    int elements = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    documentFile().getParentDirectory().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = documentFile();
    if (!file.replaceWithData(data, size) && size > 0)
        return 0;
    if (size == 0)
        file.create();
    Depth walked;
    const auto status = CGRVXmlFile::Walk(file, walked);
    const auto read = CGRVXmlFile::Read(file);
    if ((status == CGRVXmlFile::ReadStatus::parsed) != (read != nullptr))
        tumbra::fuzz::fail("the walk and the reader disagree on a document");
    if (status == CGRVXmlFile::ReadStatus::parsed && (walked.depth != 0 || walked.elements == 0))
        tumbra::fuzz::fail("a parsed walk left an element open or saw none");
    return 0;
}
