/*
 * Keeps a song's descriptive texts in one array indexed by key and moves them to and from ID3v2
 * tags. Two tables pair a key with the reader method that fetches its text and the builder method
 * that stores it, so import and export loop over the same rows. Text from a tag passes through a
 * fixed buffer into SetMetadataTextW, which cuts and trims it. An import overlays what is already
 * held: where the reader returns 0 the old text stays, so a caller that wants just the tag's texts
 * clears the record first.
 */
#include "media/MetadataTag.h"

#include "foundation/TextUtil.h"
#include "media/ID3v2Read.h"
#include "media/ID3v2_3Create.h"

#include <cstdlib>

namespace
{
// Counted in wide characters, not bytes.
constexpr unsigned kImportCapacity = 1024;

// The texts that travel through ID3v2 frames, in the order they are read and
// written; the last two exist only from version 2.3 on.
struct FrameText
{
    MetadataTag::MetadataText key;
    unsigned (CID3v2Read::*read)(wchar_t*, unsigned);
    unsigned (CID3v2_3Create::*write)(const std::wstring&);
};

// Import and export both walk this table, so a new row works in both directions. The readers share
// one signature, as do the writers, so the compiler accepts a row whose key, reader and writer
// don't belong together.
const FrameText kFrameTexts[] = {
    { MetadataTag::Album, &CID3v2Read::ReadAlbum, &CID3v2_3Create::SetAlbum },
    { MetadataTag::Artist, &CID3v2Read::ReadArtist, &CID3v2_3Create::SetArtist },
    { MetadataTag::Title, &CID3v2Read::ReadTitle, &CID3v2_3Create::SetTitle },
    { MetadataTag::Genre, &CID3v2Read::ReadGenre, &CID3v2_3Create::SetGenre },
    { MetadataTag::EncodingDevice, &CID3v2Read::ReadEncodingDevice, &CID3v2_3Create::SetEncodingDevice },
    { MetadataTag::RecDate, &CID3v2Read::ReadRecDateFormatted, &CID3v2_3Create::SetRecDateFormatted },
    { MetadataTag::RecTime, &CID3v2Read::ReadRecTimeFormatted, &CID3v2_3Create::SetRecTimeFormatted },
    { MetadataTag::AlbumArtist, &CID3v2Read::ReadAlbumArtist, &CID3v2_3Create::SetAlbumArtist },
    { MetadataTag::TrackNumber, &CID3v2Read::ReadTrackNumber, &CID3v2_3Create::SetTrackNumber },
    { MetadataTag::DiscNumber, &CID3v2Read::ReadDiscNumber, &CID3v2_3Create::SetDiscNumber },
    { MetadataTag::SortAlbum, &CID3v2Read::ReadSortAlbum, &CID3v2_3Create::SetSortAlbum },
    { MetadataTag::SortTitle, &CID3v2Read::ReadSortTitle, &CID3v2_3Create::SetSortTitle },
    { MetadataTag::SortAlbumArtist, &CID3v2Read::ReadSortAlbumArtist, &CID3v2_3Create::SetSortAlbumArtist },
    { MetadataTag::SortArtist, &CID3v2Read::ReadSortArtist, &CID3v2_3Create::SetSortArtist },
    { MetadataTag::TrackReplayGain, &CID3v2Read::ReadTrackReplayGain, &CID3v2_3Create::SetTrackReplayGain },
    { MetadataTag::PeakTrackAmplitude, &CID3v2Read::ReadPeakTrackAmplitude, &CID3v2_3Create::SetPeakTrackAmplitude },
    { MetadataTag::AlbumReplayGain, &CID3v2Read::ReadAlbumReplayGain, &CID3v2_3Create::SetAlbumReplayGain },
    { MetadataTag::PeakAlbumAmplitude, &CID3v2Read::ReadPeakAlbumAmplitude, &CID3v2_3Create::SetPeakAlbumAmplitude },
};

// A separate type because these readers are members of CID3v2_3Read and need the reader cast to it
// first.
struct FrameText23
{
    MetadataTag::MetadataText key;
    unsigned (CID3v2_3Read::*read)(wchar_t*, unsigned);
    unsigned (CID3v2_3Create::*write)(const std::wstring&);
};

const FrameText23 kFrameTexts23[] = {
    { MetadataTag::ISRC, &CID3v2_3Read::ReadISRC, &CID3v2_3Create::SetISRC },
    { MetadataTag::Publisher, &CID3v2_3Read::ReadPublisher, &CID3v2_3Create::SetPublisher },
};
} // namespace

MetadataTag::MetadataTag() { Clear(); }

MetadataTag::~MetadataTag() = default;

// Date and time get their blank shapes after the loop, so a cleared record doesn't hold them
// empty: emptiness tests don't see them as unset, and export hands the blank shapes to the
// builder.
void MetadataTag::Clear()
{
    for (auto& text : m_asTexts)
        text.clear();
    m_asTexts[RecDate] = kBlankRecDate;
    m_asTexts[RecTime] = kBlankRecTime;
}

std::string MetadataTag::GetMetadataText(MetadataText key) const
{
    return CTextUtil::ConvertToString(GetMetadataTextW(key));
}

// The reference points into this object, so a later change of the same text shows through it. A
// key out of range gets a shared empty string.
const std::wstring& MetadataTag::GetMetadataTextW(MetadataText key) const
{
    static const std::wstring none;
    return key >= 0 && key < NumTexts ? m_asTexts[key] : none;
}

void MetadataTag::SetMetadataTextW(MetadataText key, const std::wstring& text, bool trim)
{
    if (key < 0 || key >= NumTexts)
        return;
    std::wstring& stored = m_asTexts[key];
    // Cuts at the first null character: AB, null, CD is stored as AB. substr builds a new string
    // before the assignment, so text may refer to the stored string itself.
    stored = text.substr(0, text.find(L'\0'));
    if (trim)
    {
        const auto last = stored.find_last_not_of(L' ');
        // For "Ab  " last is 1 and erasing starts at 2. A text of blanks alone gives npos and is
        // erased from 0, which leaves it empty.
        stored.erase(last == std::wstring::npos ? 0 : last + 1);
    }
}

void MetadataTag::SetMetadataText(MetadataText key, const std::string& utf8, bool trim)
{
    SetMetadataTextW(key, CTextUtil::ConvertToWString(utf8), trim);
}

bool MetadataTag::IsRecDateAvailable() const
{
    const std::wstring& date = m_asTexts[RecDate];
    if (date.size() < 4)
        return false;
    const std::string narrow = CTextUtil::ConvertToString(date);
    // 2024-05-01 gives 2024, and -123 gives a negative number and so false. The blank shape has a
    // minus sign with no digit after it, so strtol converts nothing and returns 0, which passes.
    return std::strtol(narrow.c_str(), nullptr, 10) >= 0;
}

void MetadataTag::ImportID3v2TextFrames(CID3v2Read& reader)
{
    wchar_t buffer[kImportCapacity];
    for (const auto& frame : kFrameTexts)
        if ((reader.*frame.read)(buffer, kImportCapacity) > 0)
            SetMetadataTextW(frame.key, buffer, true);
    // Null unless the reader is a CID3v2_3Read or derived from it; ISRC and Publisher then keep
    // their values.
    if (auto* reader23 = dynamic_cast<CID3v2_3Read*>(&reader))
        for (const auto& frame : kFrameTexts23)
            if ((reader23->*frame.read)(buffer, kImportCapacity) > 0)
                SetMetadataTextW(frame.key, buffer, true);
}

void MetadataTag::FillEmptyTextsFromID3v2(CID3v2Read& reader, bool withCompilationAndComposers)
{
    using Question = unsigned (CID3v2Read::*)(wchar_t*, unsigned);
    struct Field
    {
        MetadataText key;
        Question read;
        bool composerOrCompilation;
    };
    // The stored text is tested before the reader is asked, so an Album already filled is neither
    // read nor replaced.
    static const Field kWhenEmpty[] = {
        { Album, &CID3v2Read::ReadAlbum, false },
        { Title, &CID3v2Read::ReadTitle, false },
        { AlbumArtist, &CID3v2Read::ReadAlbumArtist, false },
        { Genre, &CID3v2Read::ReadGenre, false },
        { Compilation, &CID3v2Read::ReadCompilation, true },
        { Artist, &CID3v2Read::ReadArtist, false },
        { EncodingDevice, &CID3v2Read::ReadEncodingDevice, false },
        { TrackNumber, &CID3v2Read::ReadTrackNumber, false },
        { Composer, &CID3v2Read::ReadComposer, true },
        { SortComposer, &CID3v2Read::ReadSortComposer, true },
    };
    // These replace the stored text whenever the tag has some. Date and time would not work in the
    // table above: after Clear they hold blank shapes, so the emptiness test would keep the tag's
    // values out.
    static const Field kAlways[] = {
        { RecDate, &CID3v2Read::ReadRecDateFormatted, false },
        { RecTime, &CID3v2Read::ReadRecTimeFormatted, false },
        { DiscNumber, &CID3v2Read::ReadDiscNumber, false },
        { SortAlbum, &CID3v2Read::ReadSortAlbum, false },
        { SortTitle, &CID3v2Read::ReadSortTitle, false },
        { SortAlbumArtist, &CID3v2Read::ReadSortAlbumArtist, false },
        { SortArtist, &CID3v2Read::ReadSortArtist, false },
        { TrackReplayGain, &CID3v2Read::ReadTrackReplayGain, false },
        { PeakTrackAmplitude, &CID3v2Read::ReadPeakTrackAmplitude, false },
        { AlbumReplayGain, &CID3v2Read::ReadAlbumReplayGain, false },
        { PeakAlbumAmplitude, &CID3v2Read::ReadPeakAlbumAmplitude, false },
    };
    wchar_t text[kImportCapacity];
    for (const auto& field : kWhenEmpty)
        if ((withCompilationAndComposers || !field.composerOrCompilation) && GetMetadataTextW(field.key).empty()
            && (reader.*field.read)(text, kImportCapacity) > 0)
            SetMetadataTextW(field.key, text, true);
    for (const auto& field : kAlways)
        if ((reader.*field.read)(text, kImportCapacity) > 0)
            SetMetadataTextW(field.key, text, true);
    if (auto* reader23 = dynamic_cast<CID3v2_3Read*>(&reader))
    {
        if (reader23->ReadISRC(text, kImportCapacity) > 0)
            SetMetadataTextW(ISRC, text, true);
        if (reader23->ReadPublisher(text, kImportCapacity) > 0)
            SetMetadataTextW(Publisher, text, true);
    }
}

void MetadataTag::ImportID3v2URLLinkFrames(CID3v2Read& reader)
{
    auto* reader23 = dynamic_cast<CID3v2_3Read*>(&reader);
    wchar_t buffer[kImportCapacity];
    if (reader23 != nullptr && reader23->ReadPublisherOfficialWebsite(buffer, kImportCapacity) > 0)
        SetMetadataTextW(PublisherOfficialWebsite, buffer, true);
}

// The builder isn't called for empty texts. Texts without a row in either table, such as Composer
// and Year, are not handed over.
void MetadataTag::ExportID3v2TextFrames(CID3v2_3Create& builder) const
{
    for (const auto& frame : kFrameTexts)
        if (!m_asTexts[frame.key].empty())
            (builder.*frame.write)(m_asTexts[frame.key]);
    for (const auto& frame : kFrameTexts23)
        if (!m_asTexts[frame.key].empty())
            (builder.*frame.write)(m_asTexts[frame.key]);
}

void MetadataTag::ExportID3v2URLLinkFrames(CID3v2_3Create& builder) const
{
    if (!m_asTexts[PublisherOfficialWebsite].empty())
        builder.SetPublisherOfficialWebsite(m_asTexts[PublisherOfficialWebsite]);
}
