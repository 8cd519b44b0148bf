/*
 * Tests how CFileUtil cuts the extension from a path and answers the optical-drive query, and how
 * CImageUtil recognises image data from its leading bytes. The extension cases go through a helper
 * that owns the output buffer, while the drive query also gets a real file written to a temporary
 * folder. Null, empty and too-short inputs appear throughout, because these functions are expected
 * to answer them rather than fail.
 */
#include <gtest/gtest.h>

#include "app/core/FileUtil.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace
{
// Returns the buffer up to its first null. The buffer is filled with '#' first, so an empty result
// proves that the function wrote a terminator itself. The capacity must not exceed the 128
// characters of the array.
std::wstring extensionOf(const wchar_t* path, unsigned int capacity = 128)
{
    wchar_t extension[128];
    std::fill(std::begin(extension), std::end(extension), L'#');
    CFileUtil::FilePathToExtension(path, extension, capacity);
    return extension;
}
} // namespace

TEST(CFileUtil, ExtensionIsTheTextAfterTheLastDotOfTheLastComponent)
{
    const struct
    {
        const wchar_t* path;
        const wchar_t* extension;
    } cases[] = {
        { L"/Music/Song.MP3", L"MP3" },
        { L"song.wav", L"wav" },
        { L"/Music/archive.tar.gz", L"gz" },
        { L"/Music/.hidden", L"hidden" },  // a leading dot counts
        { L"/Music.d/notes", L"" },        // a dot in a folder name does not
        { L"/Music/name.", L""},
        { L"/Music/", L"" },
        { L"", L"" },
        { L"/M\u00fcsik/\u66f2.m4a", L"m4a" },
    };
    // The comparison is made on wide strings; the path is narrowed character by character just for
    // the failure message, where non-ASCII letters may be garbled.
    for (const auto& c : cases)
        EXPECT_EQ(extensionOf(c.path), c.extension) << std::string(c.path, c.path + std::wcslen(c.path));

    EXPECT_EQ(extensionOf(nullptr), L"");
    // The capacity counts the terminator, so 3 leaves room for two letters of "flac".
    EXPECT_EQ(extensionOf(L"/a/b.flac", 3), L"fl"); // truncated to the buffer, terminated
}

TEST(CFileUtil, FilesOnOrdinaryDisksAreNotOnAnOpticalDrive)
{
    const tumbra::test::TempFolder folder;
    // The escapes are the UTF-8 bytes of an accented name, so the query is also tried with a path
    // outside ASCII.
    const juce::File file = folder.child(juce::CharPointer_UTF8("\xc3\xa9t\xc3\xa9.wav"));
    tumbra::test::writeFile(file, "RIFF");

    EXPECT_FALSE(CFileUtil::IsOnCDRomDrive(file.getFullPathName().toWideCharPointer()));
    EXPECT_FALSE(CFileUtil::IsOnCDRomDrive(L"/no/such/folder/file.wav")); // the query fails
    EXPECT_FALSE(CFileUtil::IsOnCDRomDrive(L""));
    EXPECT_FALSE(CFileUtil::IsOnCDRomDrive(nullptr));
}

TEST(FileUtilImage, RecognisesJpegAndPngSignatures)
{
    const unsigned char jfif[] = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F' };
    const unsigned char exif[] = { 0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0, 0, 0, 0 };
    const unsigned char other[] = { 0xFF, 0xD8, 0xFF, 0xDB, 0, 0, 0, 0, 0, 0 };
    // The fourth byte decides here: 0xE0 and 0xE1 are accepted, 0xDB is not. Ten bytes are
    // required, so the same data with a length of 9 is refused.
    EXPECT_TRUE(CImageUtil::IsJPEG(jfif, 10));
    EXPECT_TRUE(CImageUtil::IsJPEG(exif, 10));
    EXPECT_FALSE(CImageUtil::IsJPEG(other, 10));
    EXPECT_FALSE(CImageUtil::IsJPEG(jfif, 9));
    EXPECT_FALSE(CImageUtil::IsJPEG(jfif, -1));
    EXPECT_FALSE(CImageUtil::IsJPEG(nullptr, 10));

    const unsigned char png[] = { 0x89, 'P', 'N', 'G' };
    const unsigned char anyFirstByte[] = { 'x', 'P', 'N', 'G' };
    EXPECT_TRUE(CImageUtil::IsPNG(png, 4));
    // The first byte is not compared; the letters PNG in the next three places are enough, given a
    // length of at least 4.
    EXPECT_TRUE(CImageUtil::IsPNG(anyFirstByte, 4));
    EXPECT_FALSE(CImageUtil::IsPNG(png, 3));
    EXPECT_FALSE(CImageUtil::IsPNG(jfif, 10));
    EXPECT_FALSE(CImageUtil::IsPNG(nullptr, 4));
}
