#pragma once

class CID3v2Read;

class TarnbyFileUtil
{
public:
    TarnbyFileUtil() = delete;

    // The reader of the ID3v2 tag at the offset of the file, of the class
    // that matches its version (2.2 CID3v2Read, 2.3 CID3v2_3Read, anything
    // else that opens CID3v2_4Read), opened; null without a tag there. The
    // caller owns it.
    static CID3v2Read* CreateID3v2ReadObject(const wchar_t* path, long long offset);
};
