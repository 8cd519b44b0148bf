/*
 * Streams PCM audio into a RIFF/WAVE file whose lengths are known only at the end. OpenFile writes
 * a header with a data length of zero, WriteAudioData encodes the planes through m_Buffer, and
 * Sink passes the encoded bytes to the file while m_llDataEnd counts them. CloseFile flushes the
 * buffer, appends markers and texts as chunks behind the audio, and writes the header again. The
 * header has to come last, because it takes its lengths from the file size and from m_llDataEnd.
 */
#include "media/WavFileWrite.h"

#include "app/core/PcmUtil.h"
#include "media/ID3v2_3Create.h"
#include "media/ImageFileRead.h"

#include <algorithm>
#include <cstring>

namespace
{
// One channel gets 1536, 1024 or 768 samples at 2, 3 or 4 bytes, so a full buffer ends on a frame
// boundary.
constexpr unsigned kBufferBytesPerChannel = 3072; // whole frames at 2, 3 and 4 bytes a sample
constexpr unsigned kListHeaderSize = 12;

// A single accented letter fails the whole text, since UTF-8 stores it in bytes of 0x80 and above;
// such a text reaches the file only through the ID3v2 tag.
bool isPrintableAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E; });
}
} // namespace

void CWavFileWrite::CListInfoChunkCreate::Clear()
{
    CBinaryFileWriteBuffer::Clear();
    Write("LIST", 4);
    // The 4 counts "INFO" alone; UpdateListLength replaces it after each sub-chunk.
    WriteData(4, 4);
    Write("INFO", 4);
}

void CWavFileWrite::CListInfoChunkCreate::UpdateListLength()
{
    const unsigned end = MoveToEnd();
    Seek(4);
    // The length leaves out the 8 bytes of "LIST" and of the field itself: a 24-byte buffer stores
    // 16.
    WriteData(end - 8, 4);
    MoveToEnd();
}

// "abc" gets one zero, stores length 4 and returns 12; "abcd" gets two, stores 6 and returns 14.
unsigned CWavFileWrite::CListInfoChunkCreate::CreateLocalChunk(const std::string& utf8, const char* id)
{
    if (utf8.empty() || !isPrintableAscii(utf8))
        return 0;
    const auto length = static_cast<unsigned>(utf8.size());
    // Every sub-chunk has an even length that counts its terminator and pad.
    const unsigned zeros = (length % 2 == 1) ? 1 : 2;
    MoveToEnd();
    Write(id, 4);
    WriteData(length + zeros, 4);
    Write(utf8.data(), length);
    const unsigned char pad[2] = {};
    Write(pad, zeros);
    UpdateListLength();
    return length + 8 + zeros;
}


// Virtual calls made from here stop at this class, so a derived class with its own WriteHeader or
// WriteFooter must call CloseFile in its own destructor.
CWavFileWrite::~CWavFileWrite() { CloseFile(); }

int CWavFileWrite::OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample,
                            unsigned short channels, int)
{
    // Closing also resets the format fields, so it has to precede the setters below.
    CloseFile();
    if (Open(path) < 0)
        return 2;
    SetSampleRate(sampleRate);
    SetBitsPerSample(bitsPerSample);
    SetNumChannels(channels);
    m_llDataStart = m_llDataEnd = 0;
    WriteHeader();
    m_llDataStart = m_llDataEnd = Tell();
    m_Buffer.Allocate(kBufferBytesPerChannel * m_usChannels);
    return 0;
}

void CWavFileWrite::WriteHeader()
{
    Seek(0, 0);
    Write("RIFF", 4);
    WriteDataLittleEndian(GetFileSize() - 8, 4);
    Write("WAVE", 4);
    m_llFmtPosition = Tell();
    Write("fmt ", 4);
    WriteDataLittleEndian(16, 4);
    WriteDataLittleEndian(m_usFormatTag, 2);
    WriteDataLittleEndian(m_usChannels, 2);
    WriteDataLittleEndian(m_uiSampleRate, 4);
    WriteDataLittleEndian(m_uiAvgBytesPerSec, 4);
    WriteDataLittleEndian(m_usBlockAlign, 2);
    WriteDataLittleEndian(m_usBitsPerSample, 2);
    // Zero on the first call, where both positions are still 0.
    m_uiDataLength = static_cast<unsigned>(m_llDataEnd - m_llDataStart);
    Write("data", 4);
    WriteDataLittleEndian(m_uiDataLength, 4);
}

void CWavFileWrite::Sink(void* context, const unsigned char* bytes, unsigned count)
{
    auto& self = *static_cast<CWavFileWrite*>(context);
    // The header counts only what reached the file.
    self.m_llDataEnd += self.Write(bytes, count);
}

void CWavFileWrite::FlushBuffer() { m_Buffer.Flush(&CWavFileWrite::Sink, this); }

unsigned CWavFileWrite::WriteAudioData(int** planes, unsigned frames)
{
    if (!IsFileOpen())
        return 0;
    return m_Buffer.Encode(planes, frames, m_usChannels, m_usBitsPerSample, &CPcmUtil::EncodeStreamLsb1, &CWavFileWrite::Sink, this);
}

unsigned CWavFileWrite::WriteAudioData(float** planes, unsigned frames)
{
    // Samples of both kinds fill four bytes, so the integer overload can encode either: converted
    // values for tag 1, raw float bits for tag 3.
    if (m_usFormatTag == 1)
        CPcmEncodeBuffer::ToInteger(planes, frames, m_usChannels);
    return WriteAudioData(reinterpret_cast<int**>(planes), frames);
}

long long CWavFileWrite::GetCurSamplePosition()
{
    if (m_usBlockAlign == 0 || !IsFileOpen())
        return 0;
    // Bytes still in the buffer count as written: with data from 44, a file position of 4044 and
    // 400 bytes waiting, 4-byte frames give 1100.
    return (Tell() + m_Buffer.Filled() - m_llDataStart) / m_usBlockAlign;
}

void CWavFileWrite::WriteCuePointsChunk()
{
    if (m_aMarkers.empty())
        return;
    const auto count = static_cast<unsigned>(std::min<std::size_t>(m_aMarkers.size(), kMaxCuePoints));
    CBinaryFileWriteBuffer chunk;
    chunk.Write("cue ", 4);
    // The 4 is the count field that precedes the table; two markers store 52.
    chunk.WriteDataLittleEndian(count * kCuePointSize + 4, 4);
    chunk.WriteDataLittleEndian(count, 4);
    for (unsigned i = 0; i < count; ++i)
    {
        chunk.WriteDataLittleEndian(i + 1, 4);
        chunk.WriteDataLittleEndian(0, 4);
        chunk.WriteDataLittleEndian(0, 4); // chunk identifier: four zero bytes
        chunk.WriteDataLittleEndian(0, 4);
        chunk.WriteDataLittleEndian(0, 4);
        // The marker's frame position goes into the last field, which keeps its low 32 bits.
        chunk.WriteDataLittleEndian(static_cast<long long>(m_aMarkers[i] & 0xFFFFFFFFULL), 4);
    }
    Write(chunk.GetBufferPtr(), chunk.GetBufFilledSize());
}

void CWavFileWrite::WriteListInfoChunk()
{
    struct InfoText
    {
        MetadataTag::MetadataText key;
        const char* id;
    };
    static const InfoText kTexts[] = {
        { MetadataTag::Title, "INAM" },  { MetadataTag::Artist, "IART" },          { MetadataTag::Album, "IPRD" },
        { MetadataTag::Genre, "IGNR" },  { MetadataTag::ArchivalLocation, "IARL" }, { MetadataTag::RecDate, "ICRD" },
        { MetadataTag::EncodingDevice, "ISFT" },
    };
    CListInfoChunkCreate list;
    for (const auto& text : kTexts)
    {
        // A record without a date holds the blank date shape, which is no
        // date to store.
        if (text.key == MetadataTag::RecDate
            && m_MetadataTag.GetMetadataTextW(MetadataTag::RecDate) == MetadataTag::kBlankRecDate)
            continue;
        list.CreateLocalChunk(m_MetadataTag.GetMetadataText(text.key), text.id);
    }
    // With no text accepted the buffer holds just its 12 header bytes, and no chunk is written.
    if (list.GetBufFilledSize() > kListHeaderSize)
        Write(list.GetBufferPtr(), list.GetBufFilledSize());
}

// The whole record, every text whatever its letters, as an ID3v2 tag in a
// chunk of its own at the top level, where other programs look for it.
void CWavFileWrite::WriteID3v2Chunk()
{
    CID3v2_3Create tag;
    CreateID3v2TagOfRecord(m_MetadataTag, tag);
    const unsigned size = tag.GetBufFilledSize();
    CBinaryFileWriteBuffer chunk;
    chunk.Write("id3 ", 4);
    // The length excludes the pad byte: a 1001-byte tag stores 1001 but takes 1010 bytes in the
    // file.
    chunk.WriteDataLittleEndian(size, 4);
    chunk.Write(tag.GetBufferPtr(), size);
    if (size % 2 == 1)
        chunk.WriteDataLittleEndian(0, 1); // chunks start on even offsets
    Write(chunk.GetBufferPtr(), chunk.GetBufFilledSize());
}

void CWavFileWrite::WriteFooter()
{
    MoveToEnd();
    WriteCuePointsChunk();
    WriteListInfoChunk();
    WriteID3v2Chunk();
}

void CWavFileWrite::CloseFile()
{
    if (IsFileOpen())
    {
        FlushBuffer();
        WriteFooter();
        WriteHeader();
        Close();
    }
    Initialize();
    m_Buffer.Release();
    m_llFmtPosition = m_llDataStart = m_llDataEnd = 0;
}
