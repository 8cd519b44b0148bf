// A ".tug" or ".qxr" file, or a program item of a library: read, upgraded,
// extracted, and for a guitar program written and read back twice. Values
// are written with sixteen digits, so the first save may round a value the
// file held more exactly; from then on the program must come back the same.

#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/items/TUQXRData.h"
#include "foundation/GRVXmlFile.h"
#include "fuzz/FuzzSupport.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "library/TULibData.h"

namespace
{
struct Release
{
    void operator()(CTULibData* node) const
    {
        if (node != nullptr)
            node->Release();
    }
};
using Node = std::unique_ptr<CTULibData, Release>;

Node nodeOf(juce::XmlElement& element)
{
    CTUDataCompatibleChecker::ConvertItemIfNeeded(&element);
    return Node(CTULibData::CreateDataWithXml(element));
}

// The program saved and read back.
CTUGuitarProgram throughAFile(CTUFXData& item)
{
    item.syncData();
    const auto written = CGRVXmlFile::Serialise(*item.GetXml());
    auto reread = CGRVXmlFile::ParseBytes(written.getData(), written.getSize());
    if (reread == nullptr)
        tumbra::fuzz::fail("a written program does not parse");
    const auto back = nodeOf(*reread);
    auto* again = dynamic_cast<CTUFXData*>(back.get());
    if (again == nullptr || !again->extract())
        tumbra::fuzz::fail("a written program is no program");
    return again->getProgram();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tumbra::RegisterProgramItems();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto root = CGRVXmlFile::ParseBytes(data, size, Tumbra::kMaxProgramFileBytes);
    if (root == nullptr)
        return 0;
    const auto node = nodeOf(*root);
    if (auto* qxr = dynamic_cast<CTUQXRData*>(node.get()))
    {
        qxr->Extract();
        qxr->SyncData();
        return 0;
    }
    auto* guitar = dynamic_cast<CTUFXData*>(node.get());
    if (guitar == nullptr)
        return 0;
    CTUDataCompatibleChecker::checkProgramCompatibility(guitar);
    if (!guitar->extract())
        return 0;

    const auto saved = throughAFile(*guitar);
    guitar->setProgram(saved, nullptr);
    if (!(throughAFile(*guitar) == saved))
        tumbra::fuzz::fail("a program reads back different after a save");
    return 0;
}
