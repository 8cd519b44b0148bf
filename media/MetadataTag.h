#pragma once

#include <string>

class CID3v2Read;
class CID3v2_3Create;

// The one format-neutral record of a song's descriptive texts. Readers fill
// it, writers store it, the recording converters copy one into the other. It
// holds no picture: PictureFile names the file the picture is loaded from.
class MetadataTag
{
public:
    enum MetadataText
    {
        Title,
        Artist,
        Album,
        Genre,
        ArchivalLocation,
        RecDate, // YYYY-MM-DD
        RecTime, // HH:MM:SS
        PictureFile,
        EncodingDevice,
        AlbumArtist,
        SortAlbum,
        SortTitle,
        SortAlbumArtist,
        SortArtist,
        TrackNumber,
        DiscNumber,
        Compilation,
        Composer,
        SortComposer,
        Year,
        TrackReplayGain,
        PeakTrackAmplitude,
        AlbumReplayGain,
        PeakAlbumAmplitude,
        ISRC,
        Publisher,
        PublisherOfficialWebsite,
        NumTexts
    };

    // The shapes of "no date" and "no time"; never empty.
    static constexpr const wchar_t* kBlankRecDate = L"    -  -  ";
    static constexpr const wchar_t* kBlankRecTime = L"  :  :  ";

    MetadataTag();
    virtual ~MetadataTag();
    MetadataTag(const MetadataTag&) = default;
    MetadataTag& operator=(const MetadataTag&) = default;

    void Clear();

    std::string GetMetadataText(MetadataText key) const;
    const std::wstring& GetMetadataTextW(MetadataText key) const;
    // With trim, trailing blanks (U+0020 only) are removed after storing.
    void SetMetadataTextW(MetadataText key, const std::wstring& text, bool trim);
    void SetMetadataText(MetadataText key, const std::string& utf8, bool trim);

    // False for a date shorter than four characters or one whose leading
    // number is negative; the blank shape counts as available.
    bool IsRecDateAvailable() const;

    void ImportID3v2TextFrames(CID3v2Read& reader);
    void ImportID3v2URLLinkFrames(CID3v2Read& reader);
    // What a song file's own header did not say, from its ID3v2 tag: the
    // main texts only where still empty, dates, disc, sort names and gains
    // always, and ISRC and publisher from a 2.3 tag. The compressed reader
    // also takes compilation and composers.
    void FillEmptyTextsFromID3v2(CID3v2Read& reader, bool withCompilationAndComposers);
    void ExportID3v2TextFrames(CID3v2_3Create& builder) const;
    void ExportID3v2URLLinkFrames(CID3v2_3Create& builder) const;

private:
    std::wstring m_asTexts[NumTexts];
};
