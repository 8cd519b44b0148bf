#include "tests/support/TestSupport.h"

#include "platform/Bundle.h"

namespace tumbra::test
{
juce::File homeFolder()
{
    return juce::File(juce::SystemStats::getEnvironmentVariable("HOME", {}));
}

TempFolder::TempFolder()
    : m_folder(homeFolder().getChildFile("tmp").getNonexistentChildFile("folder", "", false))
{
    m_folder.createDirectory();
}

TempFolder::~TempFolder()
{
    m_folder.deleteRecursively();
}

void writeFile(const juce::File& file, const void* data, std::size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(data, size);
}

void writeFile(const juce::File& file, const juce::String& utf8Text)
{
    writeFile(file, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8());
}

juce::MemoryBlock readFile(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

ScopedMainBundle::ScopedMainBundle(const juce::File& parent, const juce::String& name)
    : m_folder(parent.getChildFile(name + ".app"))
{
    resources().createDirectory();
    platform::Bundle::setMainBundleFolder(m_folder);
}

ScopedMainBundle::~ScopedMainBundle()
{
    platform::Bundle::setMainBundleFolder({});
}
} // namespace tumbra::test
