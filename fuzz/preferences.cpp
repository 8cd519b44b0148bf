// "Preferences3.xml" as the main application finds it at start: loaded over
// the template, read through the typed accessors, saved and loaded again.

#include "app/core/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace
{
juce::File preferencesFile()
{
    return tumbra::fuzz::privateHome().getChildFile(".local/share/NORB/Tumbra").getChildFile(Preferences::kFileName);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    preferencesFile().getParentDirectory().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = preferencesFile();
    file.getParentDirectory().deleteRecursively();
    file.getParentDirectory().createDirectory();
    if (!file.replaceWithData(data, size) && size > 0)
        return 0;
    if (size == 0)
        file.create();

    auto* store = Preferences::CreateInstance();
    store->Load();
    store->IsAutoRecStopEnabled();
    store->getCountingStartThreshold();
    store->getCountingStartCountVolume();
    store->getCountingStartRecTiming();
    // Every section's first parameter and attribute, the way the settings
    // readers walk them.
    if (auto* root = store->GetRoot())
        for (const auto* section : root->getChildIterator())
            if (const auto* parameter = section->getFirstChildElement(); parameter != nullptr
                && parameter->getNumAttributes() > 0)
            {
                const auto name = parameter->getAttributeName(0);
                store->GetDoubleAttribute(section->getTagName(), parameter->getTagName(), name, 0.0);
                store->GetIntAttribute(section->getTagName(), parameter->getTagName(), name, 0);
            }
    store->SetAttribute("Fuzz", "Settings", "Run", 1);
    Preferences::DestroyInstance();

    // What was saved must load again.
    auto* again = Preferences::CreateInstance();
    again->Load();
    if (again->GetIntAttribute("Fuzz", "Settings", "Run", 0) != 1)
        tumbra::fuzz::fail("saved preferences do not read back");
    Preferences::DestroyInstance();
    return 0;
}
