#pragma once

#include "media/BinaryFileWriteBuffer.h"

#include <string>

// Builds an ID3v2.3 tag in memory, one frame per call, in the order of the
// calls. After every call the buffer is a valid tag: the 10-byte header
// ("ID3", version 3.0, no flags, syncsafe size) followed by the frames, with
// no padding, extended header, footer or unsynchronisation. Every Set
// operation returns the bytes it added (0 when it wrote nothing).
class CID3v2_3Create : public CBinaryFileWriteBuffer
{
public:
    CID3v2_3Create();

    // Integers in a tag are big-endian.
    void WriteData(long long value, int count) override { WriteDataBigEndian(value, count); }
    void Clear() override;

    unsigned SetTitle(const std::wstring& text) { return CreateStandardTextFrame(text, "TIT2"); }
    unsigned SetArtist(const std::wstring& text) { return CreateStandardTextFrame(text, "TPE1"); }
    unsigned SetAlbum(const std::wstring& text) { return CreateStandardTextFrame(text, "TALB"); }
    unsigned SetAlbumArtist(const std::wstring& text) { return CreateStandardTextFrame(text, "TPE2"); }
    unsigned SetGenre(const std::wstring& text) { return CreateStandardTextFrame(text, "TCON"); }
    unsigned SetEncodingDevice(const std::wstring& text) { return CreateStandardTextFrame(text, "TSSE"); }
    unsigned SetTrackNumber(const std::wstring& text) { return CreateStandardTextFrame(text, "TRCK"); }
    unsigned SetDiscNumber(const std::wstring& text) { return CreateStandardTextFrame(text, "TPOS"); }
    unsigned SetPublisher(const std::wstring& text) { return CreateStandardTextFrame(text, "TPUB"); }
    unsigned SetISRC(const std::wstring& text) { return CreateStandardTextFrame(text, "TSRC"); }
    unsigned SetSortTitle(const std::wstring& text) { return CreateStandardTextFrame(text, "TSOT"); }
    unsigned SetSortArtist(const std::wstring& text) { return CreateStandardTextFrame(text, "TSOP"); }
    unsigned SetSortAlbum(const std::wstring& text) { return CreateStandardTextFrame(text, "TSOA"); }
    unsigned SetSortAlbumArtist(const std::wstring& text) { return CreateStandardTextFrame(text, "TSO2"); }

    unsigned SetTrackReplayGain(const std::wstring& text) { return SetReplayGain(text, "REPLAYGAIN_TRACK_GAIN"); }
    unsigned SetAlbumReplayGain(const std::wstring& text) { return SetReplayGain(text, "REPLAYGAIN_ALBUM_GAIN"); }
    unsigned SetPeakTrackAmplitude(const std::wstring& text) { return SetReplayGain(text, "REPLAYGAIN_TRACK_PEAK"); }
    unsigned SetPeakAlbumAmplitude(const std::wstring& text) { return SetReplayGain(text, "REPLAYGAIN_ALBUM_PEAK"); }

    // "YYYY-MM-DD": "TYER" from the first four characters, and from ten
    // characters on also "TDAT" as day then month. The characters are not
    // examined.
    unsigned SetRecDateFormatted(const std::wstring& date);
    // "HH:MM:SS": "TIME" as hours then minutes; the seconds are dropped.
    unsigned SetRecTimeFormatted(const std::wstring& time);

    unsigned SetPublisherOfficialWebsite(const std::wstring& url) { return CreateURLLinkFrame(url, "WPUB"); }
    // A JPEG or PNG picture as "APIC" of picture type 0; other bytes write nothing.
    unsigned SetImageFrontCover(const unsigned char* data, unsigned length)
    {
        return CreateAttachedPictureFrame(data, length, 0);
    }

    // The tag's bytes, or 0 while it holds only the header.
    unsigned GetBufFilledSize() const;

protected:
    unsigned CreateStandardTextFrame(const std::wstring& text, const char* id);
    unsigned CreateTextFrameWithDescription(const std::wstring& value, const char* id, const char* description,
                                            unsigned char statusFlags);
    unsigned CreateURLLinkFrame(const std::wstring& url, const char* id);
    unsigned CreateAttachedPictureFrame(const unsigned char* data, unsigned length, unsigned char pictureType);

private:
    static constexpr unsigned kHeaderSize = 10;
    // File alter preservation: the frame is kept when the audio changes.
    static constexpr unsigned char kPreserveOnFileAlter = 0x40;

    unsigned SetReplayGain(const std::wstring& value, const char* description)
    {
        return CreateTextFrameWithDescription(value, "TXXX", description, kPreserveOnFileAlter);
    }
    void WriteHeader();
    unsigned BeginFrame(const char* id, unsigned char statusFlags);
    unsigned EndFrame(unsigned frameStart);
    void WriteText(const std::wstring& text, bool wide);
};
