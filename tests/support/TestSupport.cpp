#include "tests/support/TestSupport.h"

#include "platform/Bundle.h"

#include <sys/mount.h>

#include <csignal>
#include <string>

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
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limited = m_previous;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

ScopedTmpfs::ScopedTmpfs(std::size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_bMounted = ::mount("tmpfs", m_folder.path().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

ScopedTmpfs::~ScopedTmpfs()
{
    if (m_bMounted)
        ::umount2(m_folder.path().toRawUTF8(), MNT_DETACH);
}
} // namespace tumbra::test
