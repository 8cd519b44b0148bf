// A hardware program file (".kslp") as it comes from a user's disk: every
// record becomes a guitar program, which must hold every slot of the chain
// once and pass the program upgrade unchanged.

#include "fuzz/FuzzSupport.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "legacy/kestra/TUImportKestraProgram.h"

#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = tumbra::fuzz::privateHome().getChildFile("program.kslp");
    file.replaceWithData(data, size);
    CTUImportKestraProgram importer;
    for (const auto& record : CTUImportKestraProgram::ReadRecords(file))
    {
        const auto item = importer.BuildItem(record);
        std::set<int> slots;
        const auto* routing = item->getChildByName("Routing");
        for (int position = 1; position <= 9; ++position)
            slots.insert(routing->getIntAttribute("Order" + juce::String(position), -1));
        if (slots != std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 })
            tumbra::fuzz::fail("a converted program lost a slot of the chain");
        const auto before = item->toString();
        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        if (item->toString() != before)
            tumbra::fuzz::fail("a converted program is not in the current form");
    }
    return 0;
}
