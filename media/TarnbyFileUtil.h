#pragma once

class CAudioFileReadBase;
class CID3v2Read;
class CImageFileReadBase;

class TarnbyFileUtil
{
public:
    TarnbyFileUtil() = delete;

    // The reader of the ID3v2 tag at the offset of the file, of the class
    // that matches its version (2.2 CID3v2Read, 2.3 CID3v2_3Read, anything
    // else that opens CID3v2_4Read), opened; null without a tag there. The
    // caller owns it.
    static CID3v2Read* CreateID3v2ReadObject(const wchar_t* path, long long offset);

    // The readers below try their candidates for the path's lower-cased
    // extension in order and return the first that opens (the caller owns
    // it), or null.
    //
    // A picture reader opened on the path: an audio file's attached
    // picture, then a JPEG, then a PNG file.
    static CImageFileReadBase* CreateImageFileReadObject(const wchar_t* path);
    // An audio reader with its metadata read, so that the size of its
    // attached picture is known: WAV, AIFF, AIFC, then compressed songs.
    static CAudioFileReadBase* CreateAudioFileWithAttachedPictureReadObject(const wchar_t* path);
    // Any song reader: the whole audio CD (no extension only), Broadcast
    // WAVE, WAV, AIFF, AIFC, then compressed songs; withoutMetadata leaves
    // the CD-Text, the AIFC and the compressed song texts unread.
    static CAudioFileReadBase* CreateAudioFileReadObject(const wchar_t* path, bool withoutMetadata);
};
