/*
 * Assembles bytes in memory at a movable position, overwriting what lies there and growing past
 * the end, so that a caller can Seek back to patch a field and MoveToEnd to go on appending.
 */
#include "media/BinaryFileWriteBuffer.h"

#include "app/core/DataUtil.h"

#include <algorithm>
#include <cstring>

void CBinaryFileWriteBuffer::Clear()
{
    m_aBytes.clear();
    m_uiPosition = 0;
}

unsigned CBinaryFileWriteBuffer::Write(const void* data, unsigned count)
{
    if (count == 0 || data == nullptr)
        return 0;
    // Writing 4 bytes at position 6 of an 8-byte buffer overwrites two and adds two.
    const size_t end = static_cast<size_t>(m_uiPosition) + count;
    if (end > m_aBytes.size())
        m_aBytes.resize(end, 0);
    std::memcpy(m_aBytes.data() + m_uiPosition, data, count);
    m_uiPosition += count;
    return count;
}

void CBinaryFileWriteBuffer::WriteDataLittleEndian(long long value, int count)
{
    unsigned char bytes[8] = {};
    // More than 8 would overrun the local array; a negative count becomes 0 and writes nothing.
    count = std::clamp(count, 0, 8);
    CDataUtil::LittleEndian(bytes, static_cast<unsigned long long>(value), count);
    Write(bytes, static_cast<unsigned>(count));
}

void CBinaryFileWriteBuffer::WriteDataBigEndian(long long value, int count)
{
    unsigned char bytes[8] = {};
    count = std::clamp(count, 0, 8);
    CDataUtil::BigEndian(bytes, static_cast<unsigned long long>(value), count);
    Write(bytes, static_cast<unsigned>(count));
}

void CBinaryFileWriteBuffer::Seek(unsigned position)
{
    // Stopping at the end keeps Write from leaving a gap.
    m_uiPosition = std::min(position, static_cast<unsigned>(m_aBytes.size()));
}

unsigned CBinaryFileWriteBuffer::MoveToEnd()
{
    m_uiPosition = static_cast<unsigned>(m_aBytes.size());
    return m_uiPosition;
}
