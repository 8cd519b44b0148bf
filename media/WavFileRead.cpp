/*
 * Reads WAV files and their Broadcast WAVE variant: checks the format, finds the chunks, and
 * delivers samples, tags, markers and the attached picture. Opening records the positions of the
 * chunks, and the later steps seek back to them. A data window holds the sample range and its
 * buffer, and calls back into Decode to split the bytes into planes. Tag sources are applied in
 * order of rank, with later ones filling texts that are still empty. The searches move the shared
 * file position, so code that runs between sample reads puts it back.
 */
#include "media/WavFileRead.h"

#include "app/core/PcmUtil.h"
#include "foundation/TextUtil.h"
#include "media/ID3v2Read.h"
#include "media/TarnbyFileUtil.h"

#include <cstring>
#include <memory>

namespace
{
constexpr unsigned kTextCapacity = 1024;
constexpr unsigned kBufferBytesPerChannel = 3072; // whole frames at 2, 3 and 4 bytes a sample

// The standard sub-format GUID of an extensible "fmt " after its first
// field (1 PCM, 3 IEEE float).
constexpr unsigned short kGuidSecond = 0;
constexpr unsigned short kGuidThird = 16;
constexpr unsigned char kGuidTail[8] = { 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

// An empty text passes. One byte outside 0x20 to 0x7E rejects the whole text, so text in an
// unknown encoding is left out instead of being stored garbled.
bool isPrintableAscii(const char* text)
{
    for (; *text != 0; ++text)
        if (static_cast<unsigned char>(*text) < 0x20 || static_cast<unsigned char>(*text) > 0x7E)
            return false;
    return true;
}

struct InfoText
{
    MetadataTag::MetadataText key;
    const char* id;
};
constexpr InfoText kInfoTexts[] = {
    { MetadataTag::Title, "INAM" },        { MetadataTag::Artist, "IART" },
    { MetadataTag::Album, "IPRD" },        { MetadataTag::Genre, "IGNR" },
    { MetadataTag::ArchivalLocation, "IARL" }, { MetadataTag::EncodingDevice, "ISFT" },
    { MetadataTag::RecDate, "ICRD" },
};
} // namespace

CWavFileRead::~CWavFileRead() { ResetState(); }

// Gives 0 without a file, which a caller cannot tell from a stored 0.
unsigned long long CWavFileRead::ReadData(int count) { return m_pFile != nullptr ? m_pFile->ReadDataLittleEndian(count) : 0; }

void CWavFileRead::ResetState()
{
    Initialize();
    m_MetadataTag.Clear();
    m_Window.Reset();
    // Position 0 stands for an absent chunk; no chunk can start there, since the RIFF header takes
    // the first 12 bytes.
    m_llRiffBodyStart = m_llListInfoStart = m_llListInfoEnd = 0;
    m_llCueStart = m_llCueEnd = m_llID3v2Start = 0;
    m_uiPictureSize = 0;
    m_bHasPicture = false;
    m_aMarkers.clear();
}

void CWavFileRead::CloseFile()
{
    if (IsFileOpen())
        Close();
    ResetState();
}

// Returns 0 when opened, 3 for a format that cannot be played, and 4 when the file is not
// RIFF/WAVE or has no data chunk. Failures close the file and clear the state.
int CWavFileRead::OpenPostProc()
{
    char riff[4] = {}, wave[4] = {};
    Read(riff, 4);
    ReadData(4);
    Read(wave, 4);
    if (!CTextUtil::CompID(riff, "RIFF") || !CTextUtil::CompID(wave, "WAVE"))
    {
        CloseFile();
        return 4;
    }
    m_llRiffBodyStart = Tell();
    if (!ReadFormatChunk())
    {
        CloseFile();
        return 3;
    }
    // The search runs forward from the current position, so each one starts again at the first
    // chunk; chunks are then found in whatever order they were written.
    Seek(m_llRiffBodyStart, 0);
    if (FindChunk8("data", -1) == 0)
    {
        CloseFile();
        return 4;
    }
    Read(m_acDataID, 4);
    m_uiDataLength = static_cast<unsigned>(ReadData(4));
    const long long dataStart = Tell();
    m_Window.SetData(dataStart, dataStart + m_uiDataLength, m_usBlockAlign, GetFileSize());

    if (!m_bSkipMetadata)
    {
        ReadListInfoChunk();
        Seek(m_llRiffBodyStart, 0);
        if (const unsigned length = FindChunk8("cue ", -1); length != 0)
        {
            // Skips the 8-byte chunk header and the 4-byte count. With two points of 24 bytes the
            // length is 60, which leaves 48 bytes of points.
            m_llCueStart = Tell() + 12;
            m_llCueEnd = Tell() + length;
        }
        // Runs after the INFO list has been located, because the tag may lie inside it, and before
        // the texts are set up from both positions.
        ReadListInfoID3v2Chunk();
        SetupMetaData();
        if (!m_MetadataTag.IsRecDateAvailable())
            UseFileTimeStampAsRecDate();
        SetupPlayerMarkers();
    }
    // The metadata steps moved the file position, so it returns to the first sample before
    // playback.
    Seek(dataStart, 0);
    // For 16-bit stereo this is 6144 bytes or 1536 whole frames; at 24 bits it is 1024 frames and
    // at 32 bits 768.
    m_Window.AllocateBuffer(kBufferBytesPerChannel * m_usChannels);
    return 0;
}

bool CWavFileRead::ReadFormatChunk()
{
    Seek(m_llRiffBodyStart, 0);
    // The length found includes the 8-byte chunk header, so 24 is the least that holds the 16
    // bytes of basic fields. Zero, for no chunk, is refused too.
    if (FindChunk8("fmt ", -1) <= 23)
        return false;
    Read(m_acFmtID, 4);
    m_uiFmtLength = static_cast<unsigned>(ReadData(4));
    m_usFormatTag = static_cast<unsigned short>(ReadData(2));
    m_usChannels = static_cast<unsigned short>(ReadData(2));
    m_uiSampleRate = static_cast<unsigned>(ReadData(4));
    m_uiAvgBytesPerSec = static_cast<unsigned>(ReadData(4));
    m_usBlockAlign = static_cast<unsigned short>(ReadData(2));
    m_usBitsPerSample = static_cast<unsigned short>(ReadData(2));
    // Both stored values must agree with the other fields: 16-bit stereo at 44100 Hz needs 4 and
    // 176400.
    if (m_usBlockAlign != CalcBlockAlign() || m_uiAvgBytesPerSec != CalcAvgBytesPerSec())
        return false;
    if (m_usFormatTag == 0xFFFE)
    {
        // 16 basic bytes, 8 bytes of extension fields and the 16-byte GUID make 40.
        if (m_uiFmtLength < 40)
            return false;
        Jump(8); // extension size, valid bits, channel mask
        const auto first = static_cast<unsigned>(ReadData(4));
        const auto second = static_cast<unsigned short>(ReadData(2));
        const auto third = static_cast<unsigned short>(ReadData(2));
        unsigned char tail[8] = {};
        Read(tail, 8);
        if ((first != 1 && first != 3) || second != kGuidSecond || third != kGuidThird
            || std::memcmp(tail, kGuidTail, 8) != 0)
            return false;
        // The plain tag replaces the extensible one, so the check below and Decode only have to
        // know 1 and 3.
        m_usFormatTag = static_cast<unsigned short>(first);
    }
    // Accepts integers of 16, 24 and 32 bits and floats of 32 bits; 8-bit files are refused.
    const bool tagUsable = m_usBitsPerSample == 32 ? (m_usFormatTag == 1 || m_usFormatTag == 3)
                                                   : ((m_usBitsPerSample == 16 || m_usBitsPerSample == 24)
                                                      && m_usFormatTag == 1);
    return tagUsable && m_usChannels != 0 && m_usChannels <= kMaxChannels;
}

bool CWavFileRead::ReadListInfoChunk()
{
    m_llListInfoStart = m_llListInfoEnd = 0;
    Seek(m_llRiffBodyStart, 0);
    const unsigned length = FindChunk8WithType("LIST", "INFO", -1);
    if (length == 0)
        return false;
    // Skips the chunk header and the type INFO, 8 + 4 bytes, to the first text chunk. The end
    // counts from the start of the LIST chunk.
    m_llListInfoStart = Tell() + 12;
    m_llListInfoEnd = Tell() + length;
    return true;
}

// The tag is a chunk of the file's top level, as other writers and ours
// store it (some name it "ID3 "); files of earlier versions of ours hold it
// inside the INFO list.
bool CWavFileRead::ReadListInfoID3v2Chunk()
{
    m_llID3v2Start = 0;
    for (const char* id : { "id3 ", "ID3 " })
    {
        Seek(m_llRiffBodyStart, 0);
        if (FindChunk8(id, -1) != 0)
        {
            // Past the chunk header, at the first byte of the tag, which is where the tag reader
            // is told to open.
            m_llID3v2Start = Tell() + 8;
            return true;
        }
    }
    if (m_llListInfoStart == 0)
        return false;
    Seek(m_llListInfoStart, 0);
    // The search is limited to the list's own length, so it does not run on into the chunks after
    // it.
    if (FindChunk8("id3 ", m_llListInfoEnd - m_llListInfoStart) == 0)
        return false;
    m_llID3v2Start = Tell() + 8;
    return true;
}

void CWavFileRead::ReadListInfoChunkData(MetadataTag::MetadataText key, const char* id, bool onlyWhenEmpty)
{
    if (m_llListInfoStart == 0 || (onlyWhenEmpty && !m_MetadataTag.GetMetadataTextW(key).empty()))
        return;
    const long long here = Tell();
    Seek(m_llListInfoStart, 0);
    if (const unsigned length = FindChunk8(id, m_llListInfoEnd - m_llListInfoStart); length > 8)
    {
        Jump(8);
        char text[kTextCapacity] = {};
        // At most 1023 bytes are read into the zeroed buffer, so the last byte stays zero and ends
        // the text; longer texts are cut.
        Read(text, std::min(length - 8, kTextCapacity - 1));
        if (isPrintableAscii(text))
            m_MetadataTag.SetMetadataText(key, text, true);
    }
    Seek(here, 0);
}

void CWavFileRead::ReadListInfoTexts(bool onlyWhenEmpty)
{
    for (const auto& info : kInfoTexts)
        ReadListInfoChunkData(info.key, info.id, onlyWhenEmpty);
}

// INFO texts come first and the ID3v2 tag then fills only what is still empty, so INFO wins where
// both have a title.
void CWavFileRead::SetupMetaData()
{
    m_MetadataTag.Clear();
    if (m_llListInfoStart != 0)
        ReadListInfoTexts(false);
    ReadID3v2Metadata();
}

// The tag is read through a separate reader that opens the path itself, so this object's file
// position does not move.
void CWavFileRead::ReadID3v2Metadata()
{
    m_uiPictureSize = 0;
    m_bHasPicture = false;
    if (GetID3v2DataStartPosition() == 0 || m_pFile == nullptr)
        return;
    std::unique_ptr<CID3v2Read> reader(
        TarnbyFileUtil::CreateID3v2ReadObject(m_pFile->GetFilePathW().c_str(), GetID3v2DataStartPosition()));
    if (!reader)
        return;
    FillEmptyTextWithID3v2(*reader);
    m_MetadataTag.ImportID3v2URLLinkFrames(*reader);
    // A null buffer asks for the size only. The picture is not kept; ReadAttachedPicture opens the
    // tag again to fetch it.
    if (const unsigned size = reader->ReadImageFrontCover(nullptr, 0); size != 0)
    {
        m_MetadataTag.SetMetadataTextW(MetadataTag::PictureFile, m_pFile->GetFilePathW(), false);
        m_uiPictureSize = size;
        m_bHasPicture = true;
    }
}

void CWavFileRead::FillEmptyTextWithID3v2(CID3v2Read& reader)
{
    m_MetadataTag.FillEmptyTextsFromID3v2(reader, false);
}

// The record is cleared even when the answer is false. False past the last point is what ends the
// loop in SetupPlayerMarkers.
bool CWavFileRead::ReadCuePointData(CuePointData& record, int index)
{
    record = CuePointData();
    if (m_llCueStart == 0 || m_llCueEnd <= m_llCueStart)
        return false;
    // The count is taken from the chunk's length; the stored count is not
    // trusted.
    const long long points = (m_llCueEnd - m_llCueStart) / kCuePointSize;
    if (index < 0 || index >= points)
        return false;
    const long long here = Tell();
    Seek(m_llCueStart + static_cast<long long>(kCuePointSize) * index, 0);
    record.m_uiIdentifier = static_cast<unsigned>(ReadData(4));
    record.m_uiPosition = static_cast<unsigned>(ReadData(4));
    Read(record.m_acChunkID, 4);
    record.m_uiChunkStart = static_cast<unsigned>(ReadData(4));
    record.m_uiBlockStart = static_cast<unsigned>(ReadData(4));
    record.m_uiSampleOffset = static_cast<unsigned>(ReadData(4));
    Seek(here, 0);
    return true;
}

void CWavFileRead::SetupPlayerMarkers()
{
    m_aMarkers.clear();
    const long long start = m_Window.GetAbsStartSample();
    const long long end = start + m_Window.GetNumSamples();
    CuePointData point;
    for (int index = 0; ReadCuePointData(point, index); ++index)
    {
        // Cue offsets count from the start of the data, markers from the start of the window. With
        // a window of 500 frames from 1000, offset 1200 becomes 200 and offset 1500 is dropped.
        const long long offset = point.m_uiSampleOffset;
        if (offset >= start && offset < end)
            m_aMarkers.push_back(static_cast<unsigned long long>(offset - start));
    }
}

void CWavFileRead::ResetBuffer() { m_Window.ResetBuffer(); }

// Called by the data window, with this object as the context. Float samples first land in the
// integer planes as raw 32 bits and are then converted in place.
unsigned CWavFileRead::Decode(void* context, const unsigned char* bytes, int** planes, unsigned frames,
                              unsigned offset)
{
    auto& self = *static_cast<CWavFileRead*>(context);
    const unsigned decoded =
        CPcmUtil::DecodeStreamLsb1(bytes, planes, frames, self.m_usChannels, self.m_usBitsPerSample, offset);
    if (self.m_usFormatTag == 3)
        CPcmUtil::FloatToSignedInt(reinterpret_cast<float* const*>(planes), planes, decoded, self.m_usChannels,
                                   offset, offset);
    return decoded;
}

unsigned CWavFileRead::ReadAudioData(int** planes, unsigned frames, unsigned offset)
{
    return m_Window.Read(*this, planes, frames, offset, m_usChannels, &CWavFileRead::Decode, this);
}

// The integers are read into the caller's float planes and converted there, so no second buffer is
// needed.
unsigned CWavFileRead::ReadAudioData(float** planes, unsigned frames, unsigned offset)
{
    return CPcmDataWindow::ToFloat(planes, ReadAudioData(reinterpret_cast<int**>(planes), frames, offset),
                                   m_usChannels, offset);
}

long long CWavFileRead::SetCurSamplePosition(long long position)
{
    return m_Window.SetCurSamplePosition(*this, position);
}

void CWavFileRead::ExtractData(long long start, long long stop)
{
    m_Window.ExtractData(*this, start, stop);
    // The window has changed, so the markers are worked out again from the cue points against its
    // new start and length.
    SetupPlayerMarkers();
}

unsigned CWavFileRead::ReadAttachedPicture(unsigned char* buffer, unsigned size)
{
    if (!m_bHasPicture || m_pFile == nullptr)
        return 0;
    std::unique_ptr<CID3v2Read> reader(
        TarnbyFileUtil::CreateID3v2ReadObject(m_pFile->GetFilePathW().c_str(), GetID3v2DataStartPosition()));
    return reader ? reader->ReadImageFrontCover(buffer, size) : 0;
}

void CBextChunk::Initialize()
{
    std::memcpy(m_acID, "bext", 4);
    m_uiLength = kLength;
    std::memset(m_acDescription, 0, sizeof m_acDescription);
    std::memset(m_acOriginator, 0, sizeof m_acOriginator);
    std::memset(m_acOriginatorReference, 0, sizeof m_acOriginatorReference);
    std::memset(m_acOriginationDate, 0, sizeof m_acOriginationDate);
    std::memset(m_acOriginationTime, 0, sizeof m_acOriginationTime);
    m_uiTimeReferenceLow = m_uiTimeReferenceHigh = 0;
    m_usVersion = 0;
    std::memset(m_aucUMID, 0, sizeof m_aucUMID);
    std::memset(m_aucReserved, 0, sizeof m_aucReserved);
    std::memset(m_acCodingHistory, 0, sizeof m_acCodingHistory);
}

namespace
{
template <unsigned Width>
unsigned copyField(char* destination, unsigned capacity, const char (&field)[Width])
{
    if (destination == nullptr || capacity == 0)
        return 0;
    // A field that fills its whole width has no ending zero, so the width is passed along to bound
    // the copy.
    return CTextUtil::CopyText(destination, capacity, field, Width, true, true, 0);
}
} // namespace

unsigned CBextChunk::GetDescription(char* d, unsigned c) const { return copyField(d, c, m_acDescription); }
unsigned CBextChunk::GetOriginator(char* d, unsigned c) const { return copyField(d, c, m_acOriginator); }
unsigned CBextChunk::GetOriginationDate(char* d, unsigned c) const { return copyField(d, c, m_acOriginationDate); }
unsigned CBextChunk::GetOriginationTime(char* d, unsigned c) const { return copyField(d, c, m_acOriginationTime); }
unsigned CBextChunk::GetCodingHistory(char* d, unsigned c) const { return copyField(d, c, m_acCodingHistory); }

// The file must stand at the chunk's ID, where the search leaves it. Reading field by field keeps
// the result independent of struct padding and of the machine's byte order.
void CBextChunk::Read(IAbstractFilePeer& file)
{
    file.Read(m_acID, 4);
    m_uiLength = static_cast<unsigned>(file.ReadData(4));
    file.Read(m_acDescription, sizeof m_acDescription);
    file.Read(m_acOriginator, sizeof m_acOriginator);
    file.Read(m_acOriginatorReference, sizeof m_acOriginatorReference);
    file.Read(m_acOriginationDate, sizeof m_acOriginationDate);
    file.Read(m_acOriginationTime, sizeof m_acOriginationTime);
    m_uiTimeReferenceLow = static_cast<unsigned>(file.ReadData(4));
    m_uiTimeReferenceHigh = static_cast<unsigned>(file.ReadData(4));
    m_usVersion = static_cast<unsigned short>(file.ReadData(2));
    file.Read(m_aucUMID, sizeof m_aucUMID);
    file.Read(m_aucReserved, sizeof m_aucReserved);
    file.Read(m_acCodingHistory, sizeof m_acCodingHistory);
}

int CBwfFileRead::OpenFile(const wchar_t* path)
{
    // Comes before the open, so a failed one leaves no texts of an earlier file.
    m_Bext.Initialize();
    if (const int result = CWavFileRead::OpenFile(path); result != 0)
        return result;
    Seek(m_llRiffBodyStart, 0);
    // A plain WAV file opens in the base class but is refused here with 4, so a caller can go on
    // to the plain reader.
    if (FindChunk8("bext", -1) == 0)
    {
        CloseFile();
        return 4;
    }
    m_Bext.Read(*this);
    if (!m_bSkipMetadata)
    {
        // The base class opened the file before the bext chunk was read, so the tags are built
        // again, now with its texts.
        ReadListInfoChunk();
        ReadListInfoID3v2Chunk();
        SetupMetaData();
        if (!m_MetadataTag.IsRecDateAvailable())
            UseFileTimeStampAsRecDate();
    }
    // Reading the chunks moved the file, so both the position and the buffer start afresh at the
    // first sample.
    Seek(m_Window.DataStart(), 0);
    ResetBuffer();
    return 0;
}

void CBwfFileRead::CloseFile()
{
    CWavFileRead::CloseFile();
    m_Bext.Initialize();
}

// The bext texts rank first, INFO texts fill the gaps, and the ID3v2 tag fills what remains. An
// empty description therefore takes its title from INAM, or failing that from the tag.
void CBwfFileRead::SetupMetaData()
{
    m_MetadataTag.Clear();
    using Getter = unsigned (CBextChunk::*)(char*, unsigned) const;
    struct Field
    {
        MetadataTag::MetadataText key;
        Getter get;
    };
    static const Field kFields[] = {
        { MetadataTag::Title, &CBextChunk::GetDescription },
        { MetadataTag::Artist, &CBextChunk::GetOriginator },
        { MetadataTag::RecDate, &CBextChunk::GetOriginationDate },
        { MetadataTag::RecTime, &CBextChunk::GetOriginationTime },
        { MetadataTag::EncodingDevice, &CBextChunk::GetCodingHistory },
    };
    char text[kTextCapacity];
    for (const auto& field : kFields)
    {
        (m_Bext.*field.get)(text, kTextCapacity);
        m_MetadataTag.SetMetadataText(field.key, text, true);
    }
    ReadListInfoTexts(true);
    ReadID3v2Metadata();
}
