/*
 * Opens an AIFF or AIFC "sowt" file in fixed steps: form header, COMM, SSND, then metadata. The
 * steps share one file position, so each chunk search first goes back to m_llFormBodyStart, and
 * COMM must be parsed before SSND because the frame size comes from it. Audio then runs through
 * m_Window, which gets Decode as its callback and so reaches the byte order of the concrete class.
 * Tags, picture and lyrics go through a separate tag reader made from the file's path. The AIFC
 * class replaces only the format check, decoding and metadata source.
 */
#include "media/AiffFileRead.h"

#include "app/core/PcmUtil.h"
#include "foundation/TextUtil.h"
#include "media/CdTextInfoRead.h"
#include "media/ID3v2Read.h"
#include "media/TarnbyFileUtil.h"

#include <cwctype>
#include <string>

namespace
{
// 24-bit mono fits as well: 6144 / 3 = 2048 frames.
constexpr unsigned kBufferBytes = 6144; // whole frames for 2, 4 and 6 bytes a frame
constexpr unsigned kTextCapacity = 1024;
} // namespace

CAiffFileRead::~CAiffFileRead() { ResetState(); }

unsigned long long CAiffFileRead::ReadData(int count) { return m_pFile != nullptr ? m_pFile->ReadDataBigEndian(count) : 0; }

// m_pszFormType is left alone, so a closed AIFC reader still expects "AIFC" at the next open.
void CAiffFileRead::ResetState()
{
    Initialize();
    m_MetadataTag.Clear();
    m_Window.Reset();
    m_llFormBodyStart = m_llID3v2Start = 0;
    m_uiPictureSize = m_uiLyricsSize = 0;
}

// Failed opens end here too, so no fields of a half-read header remain.
void CAiffFileRead::CloseFile()
{
    if (IsFileOpen())
        Close();
    ResetState();
}

bool CAiffFileRead::ReadFormHeader()
{
    // Zeroed so that a short read leaves no random bytes to compare.
    char form[4] = {}, type[4] = {};
    Read(form, 4);
    // The stated form length is stored but not checked against the file; the chunk searches run to
    // the file's end.
    m_uiFormLength = static_cast<unsigned>(ReadData(4));
    Read(type, 4);
    return CTextUtil::CompID(form, "FORM") && CTextUtil::CompID(type, m_pszFormType);
}

bool CAiffFileRead::ReadCommonChunk()
{
    Seek(m_llFormBodyStart, 0);
    // A full COMM is 8 + 18 = 26 bytes. FindChunk8 cuts its result to what the file holds, so 25
    // or less means a missing or truncated chunk.
    if (FindChunk8("COMM", -1) <= 25)
        return false;
    Read(m_acCommID, 4);
    m_uiCommLength = static_cast<unsigned>(ReadData(4));
    m_usChannels = static_cast<unsigned short>(ReadData(2));
    m_uiSampleFrames = static_cast<unsigned>(ReadData(4));
    m_usBitsPerSample = static_cast<unsigned short>(ReadData(2));
    Read(m_aucSampleRate, 10);
    // These limits leave frames of 2, 3, 4 or 6 bytes, so GetBlockAlign() is not 0 once this
    // returns true.
    return (m_usBitsPerSample == 16 || m_usBitsPerSample == 24) && (m_usChannels == 1 || m_usChannels == 2);
}

// Returns 0 when ready, 4 for a wrong form or no usable SSND, and 3 for a COMM that is missing or
// not supported. Each failure closes the file.
int CAiffFileRead::OpenPostProc()
{
    if (!ReadFormHeader())
    {
        CloseFile();
        return 4;
    }
    m_llFormBodyStart = Tell();
    if (!ReadCommonChunk())
    {
        CloseFile();
        return 3;
    }
    // The search starts over because SSND may stand before COMM in the file.
    Seek(m_llFormBodyStart, 0);
    // 16 bytes are the least: 8 for id and size, then 4 each for offset and block size.
    if (FindChunk8("SSND", -1) <= 15)
    {
        CloseFile();
        return 4;
    }
    Read(m_acSsndID, 4);
    m_uiSsndLength = static_cast<unsigned>(ReadData(4));
    m_uiOffset = static_cast<unsigned>(ReadData(4));
    m_uiBlockSize = static_cast<unsigned>(ReadData(4));
    // The length comes from COMM's frame count, not from the SSND length.
    const long long start = Tell() + m_uiOffset;
    // Widened before multiplying, since 2,000,000,000 frames of 4 bytes exceed 32 bits.
    const long long length = static_cast<long long>(m_uiSampleFrames) * GetBlockAlign();
    m_Window.SetData(start, start + length, GetBlockAlign(), GetFileSize());
    if (!m_bSkipMetadata)
    {
        SetupMetaData();
        // The file's time stamp is used only if the metadata gave no recording date.
        if (!m_MetadataTag.IsRecDateAvailable())
            UseFileTimeStampAsRecDate();
    }
    // The position still stands before the m_uiOffset bytes that precede the first sample.
    Seek(start, 0);
    m_Window.AllocateBuffer(kBufferBytes);
    return 0;
}

// The action's own result is passed through, so 0 means no file, no chunk, no reader, or an action
// that itself returned 0.
template <typename Action>
unsigned CAiffFileRead::WithID3v2Tag(Action action)
{
    if (m_pFile == nullptr)
        return 0;
    const long long here = Tell();
    unsigned result = 0;
    Seek(m_llFormBodyStart, 0);
    if (FindChunk8("ID3 ", -1) != 0)
    {
        // The search leaves the position at the chunk id; the tag begins after the 8 bytes of id
        // and size.
        const long long tagStart = Tell() + 8;
        std::unique_ptr<CID3v2Read> reader(
            TarnbyFileUtil::CreateID3v2ReadObject(m_pFile->GetFilePathW().c_str(), tagStart));
        if (reader)
        {
            m_llID3v2Start = tagStart;
            result = action(*reader);
        }
    }
    // Puts the position back whether or not a tag was found, so fetching a picture between audio
    // reads does not move them.
    Seek(here, 0);
    return result;
}

bool CAiffFileRead::ReadID3Chunk()
{
    // Cleared before the search, so a file without a tag does not keep older texts.
    m_MetadataTag.Clear();
    return WithID3v2Tag([this](CID3v2Read& reader) {
        m_MetadataTag.ImportID3v2TextFrames(reader);
        m_MetadataTag.ImportID3v2URLLinkFrames(reader);
        // A null buffer of size 0 asks only for the size; ReadAttachedPicture fetches the bytes
        // later.
        if (const unsigned size = reader.ReadImageFrontCover(nullptr, 0); size != 0)
        {
            // The picture is embedded, so the audio file itself is named as the picture file.
            m_MetadataTag.SetMetadataTextW(MetadataTag::PictureFile, m_pFile->GetFilePathW(), false);
            m_uiPictureSize = size;
        }
        m_uiLyricsSize = reader.ReadLyrics(nullptr, 0);
        // Nonzero, to tell a tag that was read from the 0 of WithID3v2Tag.
        return 1u;
    }) != 0;
}

void CAiffFileRead::SetupMetaData() { ReadID3Chunk(); }

unsigned CAiffFileRead::ReadAttachedPicture(unsigned char* buffer, unsigned size)
{
    return WithID3v2Tag([&](CID3v2Read& reader) { return reader.ReadImageFrontCover(buffer, size); });
}

unsigned CAiffFileRead::ReadLyrics(wchar_t* buffer, unsigned size)
{
    // Gives the caller an empty string even when no tag is found.
    if (buffer != nullptr && size > 0)
        buffer[0] = 0;
    return WithID3v2Tag([&](CID3v2Read& reader) { return reader.ReadLyrics(buffer, size); });
}

unsigned CAiffFileRead::DecodePcmData(const unsigned char* bytes, int** planes, unsigned frames, unsigned offset)
{
    return CPcmUtil::DecodeStreamMsb1(bytes, planes, frames, m_usChannels, m_usBitsPerSample, offset);
}

unsigned CAiffFileRead::Decode(void* context, const unsigned char* bytes, int** planes, unsigned frames,
                               unsigned offset)
{
    // The context is the reader itself, and the virtual call picks big- or little-endian decoding.
    return static_cast<CAiffFileRead*>(context)->DecodePcmData(bytes, planes, frames, offset);
}

unsigned CAiffFileRead::ReadAudioData(int** planes, unsigned frames, unsigned offset)
{
    return m_Window.Read(*this, planes, frames, offset, m_usChannels, &CAiffFileRead::Decode, this);
}

unsigned CAiffFileRead::ReadAudioData(float** planes, unsigned frames, unsigned offset)
{
    // The integers are decoded into the caller's float planes and converted there, which needs int
    // and float of equal size.
    return CPcmDataWindow::ToFloat(planes, ReadAudioData(reinterpret_cast<int**>(planes), frames, offset),
                                   m_usChannels, offset);
}

long long CAiffFileRead::SetCurSamplePosition(long long position)
{
    return m_Window.SetCurSamplePosition(*this, position);
}

void CAiffFileRead::ExtractData(long long start, long long stop) { m_Window.ExtractData(*this, start, stop); }

CAifcSowtFileRead::CAifcSowtFileRead() : m_pCdText(std::make_unique<CCdTextInfoRead>())
{
    // The inherited ReadFormHeader compares the form type with this.
    m_pszFormType = "AIFC";
}

// Defined here because the unique_ptr needs the complete CCdTextInfoRead, which the header only
// declares.
CAifcSowtFileRead::~CAifcSowtFileRead() = default;

void CAifcSowtFileRead::SetCdTextReader(std::unique_ptr<CCdTextInfoRead> reader) { m_pCdText = std::move(reader); }

bool CAifcSowtFileRead::ReadFormHeader() { return CAiffFileRead::ReadFormHeader(); }

bool CAifcSowtFileRead::ReadCommonChunk()
{
    if (!CAiffFileRead::ReadCommonChunk())
        return false;
    // The base method has consumed the 18 fixed bytes (2 + 4 + 2 + 10), so the position is at the
    // compression id.
    char compression[4] = {};
    Read(compression, 4);
    return CTextUtil::CompID(compression, "sowt");
}

unsigned CAifcSowtFileRead::DecodePcmData(const unsigned char* bytes, int** planes, unsigned frames,
                                          unsigned offset)
{
    return CPcmUtil::DecodeStreamLsb1(bytes, planes, frames, m_usChannels, m_usBitsPerSample, offset);
}

// Takes volume and track from the path: "/Volumes/Disc/07 Song.aiff" gives volume "Disc" and track
// 7. If the CD-Text cannot be opened, the ID3 chunk is used instead.
void CAifcSowtFileRead::SetupMetaData()
{
    static const std::wstring kVolumes = L"/Volumes/";
    const std::wstring path = m_pFile != nullptr ? m_pFile->GetFilePathW() : std::wstring();
    std::wstring volume, number;
    int track = 0;
    if (path.compare(0, kVolumes.size(), kVolumes) == 0)
    {
        const auto slash = path.find(L'/', kVolumes.size());
        if (slash != std::wstring::npos)
        {
            volume = path.substr(kVolumes.size(), slash - kVolumes.size());
            // At most 9 digits are taken, so std::stoi stays within int: 999999999 is below
            // 2147483647.
            for (auto at = slash + 1; at < path.size() && std::iswdigit(static_cast<wint_t>(path[at])) != 0
                                      && number.size() < 9;
                 ++at)
                number += path[at];
            track = number.empty() ? 0 : std::stoi(number);
            // Drops leading zeros: "07" becomes "7".
            if (!number.empty())
                number = std::to_wstring(track);
        }
    }
    if (!volume.empty() && m_pCdText && m_pCdText->OpenDrive(volume.c_str()) == 0)
    {
        m_MetadataTag.Clear();
        struct Text
        {
            MetadataTag::MetadataText key;
            bool title;
            int track;
        };
        // Index 0 asks for the texts of the whole disc. A file name without leading digits leaves
        // track at 0 and so gets these too.
        const Text texts[] = {
            { MetadataTag::Album, true, 0 },
            { MetadataTag::AlbumArtist, false, 0 },
            { MetadataTag::Artist, false, track % 256 },
            { MetadataTag::Title, true, track % 256 },
        };
        for (const auto& text : texts)
        {
            wchar_t buffer[kTextCapacity] = {};
            if (text.title)
                m_pCdText->GetTitle(buffer, kTextCapacity, text.track);
            else
                m_pCdText->GetPerformer(buffer, kTextCapacity, text.track);
            m_MetadataTag.SetMetadataTextW(text.key, buffer, true);
        }
        m_MetadataTag.SetMetadataTextW(MetadataTag::TrackNumber, number, true);
        m_pCdText->CloseDrive();
        return;
    }
    ReadID3Chunk();
    // The number from the file name only fills a gap; one from the tag stays.
    if (m_MetadataTag.GetMetadataTextW(MetadataTag::TrackNumber).empty())
        m_MetadataTag.SetMetadataTextW(MetadataTag::TrackNumber, number, true);
}
