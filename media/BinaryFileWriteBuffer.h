#pragma once

#include <vector>

// Bytes assembled in memory before they are written (chunks, tags). The write
// position never leaves 0 .. the buffer length; writing past the end grows
// the buffer with zero bytes to exactly what was written.
class CBinaryFileWriteBuffer
{
public:
    CBinaryFileWriteBuffer() = default;
    virtual ~CBinaryFileWriteBuffer() = default;

    // An integer in the buffer's own byte order (little-endian here).
    virtual void WriteData(long long value, int count) { WriteDataLittleEndian(value, count); }
    virtual void Clear();

    unsigned Write(const void* data, unsigned count);
    void WriteDataLittleEndian(long long value, int count);
    void WriteDataBigEndian(long long value, int count);
    unsigned Tell() const { return m_uiPosition; }
    unsigned GetBufFilledSize() const { return static_cast<unsigned>(m_aBytes.size()); }
    void Seek(unsigned position);
    unsigned MoveToEnd();
    const unsigned char* GetBufferPtr() const { return m_aBytes.data(); }
    unsigned char* GetBufferPtr() { return m_aBytes.data(); }

private:
    std::vector<unsigned char> m_aBytes;
    unsigned m_uiPosition = 0;
};
