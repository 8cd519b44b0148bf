/*
 * Reads PCM frames from a byte range of a file through a buffer, and collects encoded frames in a
 * second buffer for a sink. The reading side keeps two ranges, the whole data and the extracted
 * part in it; positions and lengths in samples refer to the extracted part, while ExtractData
 * counts from the start of the data. SetData and AllocateBuffer come before Read. The file runs
 * ahead of the caller by the bytes still buffered, so whatever moves the file must also reset the
 * buffer.
 */
#include "media/PcmDataWindow.h"

#include "app/core/PcmUtil.h"

#include <algorithm>

// Clips the range to the file and to whole frames: with start 44, end 1050 and 4 bytes a frame,
// 1006 bytes become 1004 and the end 1048. A file that ends before start gives an empty range.
void CPcmDataWindow::SetData(long long start, long long end, unsigned blockAlign, long long fileSize)
{
    end = std::min(end, fileSize);
    if (blockAlign != 0 && end > start)
        end = start + (end - start) / blockAlign * blockAlign;
    m_llDataStart = m_llExtStart = start;
    m_llDataEnd = m_llExtEnd = std::max(start, end);
    m_uiBlockAlign = blockAlign;
}

void CPcmDataWindow::AllocateBuffer(unsigned bytes)
{
    if (m_aBuffer.size() != bytes)
        m_aBuffer.assign(bytes, 0);
    ResetBuffer();
}

void CPcmDataWindow::Reset()
{
    m_llDataStart = m_llDataEnd = m_llExtStart = m_llExtEnd = 0;
    m_uiBlockAlign = 0;
    ResetBuffer();
}

void CPcmDataWindow::ResetBuffer()
{
    std::fill(m_aBuffer.begin(), m_aBuffer.end(), static_cast<unsigned char>(0));
    m_uiFilled = m_uiConsumed = 0;
    m_bReadError = false;
}

// Returns the frames really decoded; the rest of the request is filled with silence and not
// counted. With a block align of 0 the whole request is silence.
unsigned CPcmDataWindow::Read(IAbstractFilePeer& file, int** planes, unsigned frames, unsigned offset,
                              unsigned short channels, Decoder decode, void* context)
{
    unsigned delivered = 0;
    if (m_uiBlockAlign != 0 && planes != nullptr)
    {
        auto consume = [&] {
            const unsigned available = (m_uiFilled - m_uiConsumed) / m_uiBlockAlign;
            const unsigned take = std::min(available, frames - delivered);
            if (take == 0)
                return;
            decode(context, m_aBuffer.data() + m_uiConsumed, planes, take, offset + delivered);
            m_uiConsumed += take * m_uiBlockAlign;
            delivered += take;
        };
        // Buffered frames go first, since the file may already stand at the extracted end while
        // some still wait here.
        consume();
        while (delivered < frames && file.Tell() < m_llExtEnd)
        {
            // A refill overwrites a leftover part of a frame, so the buffer size must be a
            // multiple of the block align to stay in step.
            if (m_uiConsumed >= m_uiFilled || (m_uiFilled - m_uiConsumed) < m_uiBlockAlign)
            {
                const long long left = m_llExtEnd - file.Tell();
                const unsigned want = static_cast<unsigned>(std::min<long long>(left, m_aBuffer.size()));
                const unsigned got = file.Read(m_aBuffer.data(), want);
                m_uiFilled = got;
                m_uiConsumed = 0;
                // A short read still delivers the whole frames it brought. The error flag stays
                // set until the buffer is reset.
                if (got < want)
                {
                    m_bReadError = true;
                    consume();
                    break;
                }
            }
            const unsigned before = delivered;
            consume();
            if (delivered == before)
                break; // less than one frame left before the extracted end
        }
    }
    if (delivered < frames && planes != nullptr)
        CPcmUtil::FillSilence(planes, frames - delivered, channels, offset + delivered);
    return delivered;
}

long long CPcmDataWindow::GetNumSamples() const
{
    return m_uiBlockAlign == 0 ? 0 : (m_llExtEnd - m_llExtStart) / m_uiBlockAlign;
}

long long CPcmDataWindow::GetAbsStartSample() const
{
    return m_uiBlockAlign == 0 ? 0 : (m_llExtStart - m_llDataStart) / m_uiBlockAlign;
}

long long CPcmDataWindow::GetTotalSamples() const
{
    return m_uiBlockAlign == 0 ? 0 : (m_llDataEnd - m_llDataStart) / m_uiBlockAlign;
}

long long CPcmDataWindow::GetCurSamplePosition(IAbstractFilePeer& file) const
{
    if (m_uiBlockAlign == 0)
        return 0;
    // With the extracted start at 44, the file at 1068, 1024 bytes filled and 400 consumed, this
    // gives 400 bytes, or frame 100 at 4 bytes each.
    return (file.Tell() + m_uiConsumed - m_uiFilled - m_llExtStart) / m_uiBlockAlign;
}

long long CPcmDataWindow::SetCurSamplePosition(IAbstractFilePeer& file, long long position)
{
    position = std::clamp(position, 0LL, GetNumSamples());
    const long long target = m_llExtStart + position * m_uiBlockAlign;
    const long long reached = file.Seek(target, 0);
    if (reached != target && m_uiBlockAlign != 0)
    {
        // Steps back to a frame boundary when the seek lands elsewhere: reaching 51 from a start
        // of 44 with 4-byte frames gives frame 1, at byte 48.
        const long long frames = std::max(0LL, reached - m_llExtStart) / m_uiBlockAlign;
        file.Seek(m_llExtStart + frames * m_uiBlockAlign, 0);
    }
    ResetBuffer();
    return GetCurSamplePosition(file);
}

void CPcmDataWindow::ExtractData(IAbstractFilePeer& file, long long start, long long stop)
{
    const long long total = GetTotalSamples();
    start = std::clamp(start, 0LL, total);
    stop = std::min(stop, total);
    m_llExtStart = m_llDataStart + start * m_uiBlockAlign;
    // A stop at or before start means up to the end of the data: start 200 and stop 0 select
    // everything from frame 200.
    m_llExtEnd = start < stop ? m_llDataStart + stop * m_uiBlockAlign : m_llDataEnd;
    file.Seek(m_llExtStart, 0);
    ResetBuffer();
}

unsigned CPcmDataWindow::ToFloat(float** planes, unsigned delivered, unsigned short channels, unsigned offset)
{
    // Converts in place: the same memory is read as integers and written as floats. Frames beyond
    // those delivered are left as they are.
    if (planes != nullptr)
        CPcmUtil::SignedIntToFloat(reinterpret_cast<int**>(planes), planes, delivered, channels, offset, offset);
    return delivered;
}

void CPcmEncodeBuffer::Allocate(unsigned bytes)
{
    m_aBuffer.assign(bytes, 0);
    m_uiFilled = 0;
}

void CPcmEncodeBuffer::Release()
{
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<unsigned char>().swap(m_aBuffer);
    m_uiFilled = 0;
}

// The result counts frames encoded into the buffer; some may wait there until Flush, which must
// follow the last call.
unsigned CPcmEncodeBuffer::Encode(int** planes, unsigned frames, unsigned short channels, unsigned short bits,
                                  Encoder encode, Sink sink, void* context)
{
    const unsigned blockAlign = (bits / 8u) * channels;
    if (planes == nullptr || blockAlign == 0 || blockAlign > m_aBuffer.size())
        return 0;
    unsigned taken = 0;
    while (taken < frames)
    {
        const unsigned count =
            std::min((static_cast<unsigned>(m_aBuffer.size()) - m_uiFilled) / blockAlign, frames - taken);
        if (count > 0)
        {
            encode(planes, m_aBuffer.data() + m_uiFilled, count, channels, bits, taken);
            m_uiFilled += count * blockAlign;
            taken += count;
        }
        // Flushes as soon as no further frame fits, so the next pass has room for at least one.
        // With 10 bytes and 4-byte frames, that is after two frames.
        if (m_uiFilled + blockAlign > m_aBuffer.size())
            Flush(sink, context);
    }
    return taken;
}

void CPcmEncodeBuffer::Flush(Sink sink, void* context)
{
    if (m_uiFilled == 0)
        return;
    sink(context, m_aBuffer.data(), m_uiFilled);
    m_uiFilled = 0;
}

// Overwrites the caller's floats with integers in the same memory.
void CPcmEncodeBuffer::ToInteger(float** planes, unsigned frames, unsigned short channels)
{
    if (planes != nullptr)
        CPcmUtil::FloatToSignedInt(planes, reinterpret_cast<int**>(planes), frames, channels, 0, 0);
}
