#pragma once

// File questions of the audio-file readers and the tag code. Stateless.
class CFileUtil
{
public:
    CFileUtil() = delete;

    // True when the file system holding the path is an optical disc's
    // ("cd9660", "cdfs", "cddafs" or "udf"); false when it cannot be asked.
    static bool IsOnCDRomDrive(const wchar_t* path);

    // The characters after the last '.' of the path's last component (a
    // leading '.' counts: ".bashrc" gives "bashrc"); empty when that component
    // has no '.', ends in '.', or the path is empty. At most capacity - 1
    // characters are written, always terminated; nothing for capacity 0.
    static void FilePathToExtension(const wchar_t* path, wchar_t* extension, unsigned int capacity);
};

// Picture signatures of cover art.
class CImageUtil
{
public:
    CImageUtil() = delete;

    // At least 10 bytes starting FF D8 FF followed by E0 (JFIF) or E1 (Exif).
    static bool IsJPEG(const unsigned char* data, long long length);

    // At least 4 bytes with "PNG" in bytes 1 to 3; byte 0 is not examined.
    static bool IsPNG(const unsigned char* data, long long length);

    // At least 6 bytes "GIF87a" or "GIF89a".
    static bool IsGIF(const unsigned char* data, long long length);
};
