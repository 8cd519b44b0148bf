#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace tumbra::fuzz
{
juce::File privateHome()
{
    static const juce::File home = [] {
        char pattern[] = "/tmp/tumbra-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr)
            fail("no private folder");
        const juce::File folder(made);
        ::setenv("HOME", made, 1);
        ::setenv("XDG_DATA_HOME", folder.getChildFile(".local/share").getFullPathName().toRawUTF8(), 1);
        ::setenv("XDG_CACHE_HOME", folder.getChildFile(".cache").getFullPathName().toRawUTF8(), 1);
        folder.getChildFile(".local/share").createDirectory();
        std::atexit([] { juce::File(std::getenv("HOME")).deleteRecursively(); });
        return folder;
    }();
    return home;
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}
} // namespace tumbra::fuzz
