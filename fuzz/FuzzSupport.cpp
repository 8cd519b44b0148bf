/*
 * Gives the fuzz targets a throwaway home folder, a conversion of raw input to text and a way to
 * stop the run. privateHome changes the process environment on its first call, so it belongs
 * before any code that looks up the home folder.
 */
#include "fuzz/FuzzSupport.h"

#include "foundation/TextUtil.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
        // atexit takes no capturing lambda, so the folder is read back from HOME, which must keep
        // this value: whatever it names at exit is deleted.
        std::atexit([] { juce::File(std::getenv("HOME")).deleteRecursively(); });
        return folder;
    }();
    return home;
}

juce::String textOf(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    // Strictly checked (shortest forms, no surrogates): the framework's own
    // check lets through forms its functions then mishandle.
    std::vector<UTF32> points(size + 1, 0);
    // Each point takes at least one byte, so the last of the size + 1 zeros remains and ends the
    // text.
    if (CTextUtil::UTF8toUTF32(reinterpret_cast<const UTF8*>(bytes), static_cast<unsigned int>(size), points.data(),
                               static_cast<unsigned int>(size))
        == conversionOK)
        return juce::String(juce::CharPointer_UTF32(reinterpret_cast<const juce::juce_wchar*>(points.data())));
    // Each byte as the Latin-1 character it is, written as UTF-8.
    std::string utf8;
    utf8.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            utf8 += static_cast<char>(c);
        else
        {
            // Byte 0xE9 becomes 0xC3 0xA9.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    // abort skips the atexit handlers, so the private folder stays behind.
    std::abort();
}
} // namespace tumbra::fuzz
