/*
 * Writes the header twice: at open to reserve its bytes, and at close with the final counts. In
 * between, samples pass through m_Buffer, which encodes them and hands the bytes to Sink, where
 * m_llDataEnd advances. The header's frame count and SSND length come from m_llDataStart and
 * m_llDataEnd, so the buffer must be flushed before the second pass.
 */
#include "media/AiffFileWrite.h"

#include "app/core/PcmUtil.h"
#include "media/ID3v2_3Create.h"
#include "media/ImageFileRead.h"

#include <algorithm>

CAiffFileWrite::~CAiffFileWrite() { CloseFile(); }

int CAiffFileWrite::OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample,
                             unsigned short channels, int)
{
    CloseFile();
    if (Open(path) < 0)
        return 2;
    SetSampleRate(sampleRate);
    m_usBitsPerSample = bitsPerSample;
    m_usChannels = channels;
    // Equal bounds make the first header state 0 frames; the real start is known only after it is
    // written.
    m_llDataStart = m_llDataEnd = 0;
    WriteHeader();
    m_llDataStart = m_llDataEnd = Tell();
    m_Buffer.Allocate(kBufferBytes);
    return 0;
}

void CAiffFileWrite::WriteHeader()
{
    Seek(0, 0);
    Write("FORM", 4);
    // The length leaves out the 8 bytes of id and length, and is final only in the closing pass,
    // when the whole file exists.
    WriteDataBigEndian(GetFileSize() - 8, 4);
    Write("AIFF", 4);
    m_llCommPosition = Tell();
    const unsigned blockAlign = GetBlockAlign();
    // The block size is 0 with no channels or under 8 bits, which must not reach the division.
    m_uiSampleFrames = blockAlign == 0 ? 0 : static_cast<unsigned>((m_llDataEnd - m_llDataStart) / blockAlign);
    Write("COMM", 4);
    WriteDataBigEndian(18, 4);
    WriteDataBigEndian(m_usChannels, 2);
    WriteDataBigEndian(m_uiSampleFrames, 4);
    WriteDataBigEndian(m_usBitsPerSample, 2);
    Write(GetSampleRateBytes(), 10);
    // The extra 8 are the offset and block size fields: 4000 sample bytes give 4008.
    m_uiSsndLength = static_cast<unsigned>(m_llDataEnd - m_llDataStart) + 8;
    Write("SSND", 4);
    WriteDataBigEndian(m_uiSsndLength, 4);
    WriteDataBigEndian(0, 4);
    WriteDataBigEndian(0, 4);
}

void CAiffFileWrite::Sink(void* context, const unsigned char* bytes, unsigned count)
{
    auto& self = *static_cast<CAiffFileWrite*>(context);
    // The header counts only what reached the file.
    self.m_llDataEnd += self.Write(bytes, count);
}

void CAiffFileWrite::FlushBuffer() { m_Buffer.Flush(&CAiffFileWrite::Sink, this); }

unsigned CAiffFileWrite::WriteAudioData(int** planes, unsigned frames)
{
    if (!IsFileOpen())
        return 0;
    return m_Buffer.Encode(planes, frames, m_usChannels, m_usBitsPerSample, &CPcmUtil::EncodeStreamMsb1, &CAiffFileWrite::Sink, this);
}

unsigned CAiffFileWrite::WriteAudioData(float** planes, unsigned frames)
{
    CPcmEncodeBuffer::ToInteger(planes, frames, m_usChannels);
    return WriteAudioData(reinterpret_cast<int**>(planes), frames);
}

long long CAiffFileWrite::GetCurSamplePosition()
{
    const unsigned blockAlign = GetBlockAlign();
    if (blockAlign == 0 || !IsFileOpen())
        return 0;
    // Buffered bytes count as written. With data from 54, a position of 6198, 400 bytes waiting
    // and 4-byte frames, this is 6544 / 4 = 1636.
    return (Tell() + m_Buffer.Filled() - m_llDataStart) / blockAlign;
}

void CAiffFileWrite::WriteID3v2Chunk()
{
    CID3v2_3Create tag;
    CreateID3v2TagOfRecord(m_MetadataTag, tag);
    const unsigned size = tag.GetBufFilledSize();
    if (size == 0)
        return;
    Write("ID3 ", 4);
    WriteDataBigEndian(size, 4);
    Write(tag.GetBufferPtr(), size);
}

// Without an open file this only resets fields, so OpenFile and the destructor call it
// unconditionally.
void CAiffFileWrite::CloseFile()
{
    if (IsFileOpen())
    {
        FlushBuffer();
        MoveToEnd();
        // Must precede WriteHeader, whose form length comes from the file size including this
        // chunk.
        WriteID3v2Chunk();
        WriteHeader();
        Close();
    }
    Initialize();
    m_Buffer.Release();
    m_llCommPosition = m_llDataStart = m_llDataEnd = 0;
}
