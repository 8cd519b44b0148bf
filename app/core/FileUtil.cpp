/*
 * Tells whether a path lies on an optical disc, by the type name of its file system, which
 * extension a path ends in, by its text alone, and which picture format a block of bytes starts
 * with, by its signature.
 */
#include "app/core/FileUtil.h"

#include "foundation/TextUtil.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <cwchar>
#include <vector>

bool CFileUtil::IsOnCDRomDrive(const wchar_t* path)
{
    if (path == nullptr)
        return false;

    // Up to four UTF-8 bytes per character, and the terminator.
    const std::size_t capacity = std::wcslen(path) * 4 + 1;
    std::vector<char> narrow(capacity, 0);
    CTextUtil::WChartoChar(path, narrow.data(), static_cast<unsigned int>(capacity));

    const juce::String type = platform::fileSystemTypeName(narrow.data());
    return type == "cd9660" || type == "cdfs" || type == "cddafs" || type == "udf";
}

void CFileUtil::FilePathToExtension(const wchar_t* path, wchar_t* extension, unsigned int capacity)
{
    if (extension == nullptr || capacity == 0)
        return;
    extension[0] = 0;
    if (path == nullptr)
        return;

    // The dot is searched for after the last slash only, so one in a folder name does not count:
    // "/a.b/song" gives an empty extension.
    const wchar_t* slash = std::wcsrchr(path, L'/');
    const wchar_t* name = slash != nullptr ? slash + 1 : path;
    const wchar_t* dot = std::wcsrchr(name, L'.');
    if (dot == nullptr)
        return;

    const wchar_t* text = dot + 1;
    unsigned int length = 0;
    // Stops one short of the capacity to leave room for the terminator: with capacity 4, "flac"
    // becomes "fla".
    while (text[length] != 0 && length + 1 < capacity)
    {
        extension[length] = text[length];
        ++length;
    }
    extension[length] = 0;
}

bool CImageUtil::IsJPEG(const unsigned char* data, long long length)
{
    // The length is tested before the bytes, so a short block is not read past its end.
    return data != nullptr && length >= 10 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF
           && (data[3] == 0xE0 || data[3] == 0xE1);
}

bool CImageUtil::IsPNG(const unsigned char* data, long long length)
{
    return data != nullptr && length >= 4 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

bool CImageUtil::IsGIF(const unsigned char* data, long long length)
{
    return data != nullptr && length >= 6
           && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}
