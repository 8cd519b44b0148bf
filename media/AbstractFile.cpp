/*
 * Reads and writes integers of a chosen byte order on a file, and walks chunked files laid out as
 * a four-byte id, a four-byte size and a body. IAbstractFilePeer forwards to the file it points at
 * and answers zero or false without one. The chunk searches start at the current position; a hit
 * leaves the file at the chunk's id and a miss puts it back where it started.
 */
#include "media/AbstractFile.h"

#include "app/core/DataUtil.h"
#include "foundation/TextUtil.h"

#include <algorithm>

namespace
{
constexpr int kMaxIntegerBytes = 8;

unsigned long long readInteger(CAbstractFile& file, int count, bool bigEndian)
{
    if (count < 1)
        return 0;
    count = std::min(count, kMaxIntegerBytes);
    // Zeroed so that bytes a short read does not deliver have a defined value.
    unsigned char bytes[kMaxIntegerBytes] = {};
    file.Read(bytes, static_cast<unsigned>(count));
    return bigEndian ? CDataUtil::BigEndian(bytes, count) : CDataUtil::LittleEndian(bytes, count);
}

void writeInteger(CAbstractFile& file, long long value, int count, bool bigEndian)
{
    if (count < 1)
        return;
    count = std::min(count, kMaxIntegerBytes);
    unsigned char bytes[kMaxIntegerBytes] = {};
    if (bigEndian)
        CDataUtil::BigEndian(bytes, static_cast<unsigned long long>(value), count);
    else
        CDataUtil::LittleEndian(bytes, static_cast<unsigned long long>(value), count);
    file.Write(bytes, static_cast<unsigned>(count));
}
} // namespace

unsigned long long CAbstractFile::ReadDataLittleEndian(int count) { return readInteger(*this, count, false); }

unsigned long long CAbstractFile::ReadDataBigEndian(int count) { return readInteger(*this, count, true); }

void CAbstractFile::WriteDataLittleEndian(long long value, int count) { writeInteger(*this, value, count, false); }

void CAbstractFile::WriteDataBigEndian(long long value, int count) { writeInteger(*this, value, count, true); }

std::string CAbstractFile::GetFilePath() const { return CTextUtil::ConvertToString(m_sPath); }

IAbstractFilePeer::~IAbstractFilePeer() = default;

bool IAbstractFilePeer::IsFileOpen() { return m_pFile != nullptr && m_pFile->IsFileOpen(); }
long long IAbstractFilePeer::GetFileSize() { return m_pFile != nullptr ? m_pFile->GetFileSize() : 0; }
long long IAbstractFilePeer::GetAvailableSize() { return m_pFile != nullptr ? m_pFile->GetAvailableSize() : 0; }
unsigned IAbstractFilePeer::Read(void* buffer, unsigned count) { return m_pFile != nullptr ? m_pFile->Read(buffer, count) : 0; }
unsigned IAbstractFilePeer::Write(const void* data, unsigned count) { return m_pFile != nullptr ? m_pFile->Write(data, count) : 0; }
long long IAbstractFilePeer::Seek(long long offset, int whence) { return m_pFile != nullptr ? m_pFile->Seek(offset, whence) : 0; }
long long IAbstractFilePeer::Tell() { return m_pFile != nullptr ? m_pFile->Tell() : 0; }

void IAbstractFilePeer::MoveToEnd()
{
    if (m_pFile != nullptr)
        m_pFile->MoveToEnd();
}

void IAbstractFilePeer::Jump(long long delta)
{
    if (m_pFile != nullptr)
        m_pFile->Jump(delta);
}

bool IAbstractFilePeer::GetFileTimeStamp(char* date, char* time)
{
    return m_pFile != nullptr && m_pFile->GetFileTimeStamp(date, time);
}

unsigned IAbstractFilePeer::FindChunk8(const char* id, long long limit)
{
    if (m_pFile == nullptr)
        return 0;
    const long long start = Tell();
    const long long stop = m_pFile->stopPosForFindChunk(start, limit);
    // Goes on only while a whole eight-byte header fits before the stop position.
    while (Tell() + 8 <= stop)
    {
        const long long at = Tell();
        char chunkId[4] = {};
        if (Read(chunkId, 4) != 4)
            break;
        const long long size = static_cast<long long>(ReadData(4));
        // An empty chunk ends the search, even if its id is the one wanted.
        if (size == 0)
            break;
        if (CTextUtil::CompID(chunkId, id))
        {
            // Back to the id, so the caller reads the header itself. The answer counts that
            // header: a body of 100 bytes gives 108.
            Seek(at, 0);
            // A size that claims more than the file holds is cut to what is
            // there, so no caller reads past the end on its word.
            return static_cast<unsigned>(std::min(size + 8, m_pFile->GetFileSize() - at));
        }
        // Bodies are padded to an even length: a size of 5 skips 6 bytes, a size of 4 skips 4.
        Jump((size + 1) & ~1LL);
        // Without progress past this chunk's start the loop would never end.
        if (Tell() <= at)
            break;
    }
    Seek(start, 0);
    return 0;
}

unsigned IAbstractFilePeer::FindChunk8WithType(const char* id, const char* type, long long limit)
{
    if (m_pFile == nullptr)
        return 0;
    const long long start = Tell();
    const long long stop = m_pFile->stopPosForFindChunk(start, limit);
    while (Tell() < stop)
    {
        // The limit shrinks with the position, so the inner search keeps to the same stop
        // position. Its own rewind on a miss goes back only to where it began, hence the seek to
        // start below.
        if (FindChunk8(id, stop - Tell()) == 0)
            break;
        const long long at = Tell();
        Jump(4);
        const long long size = static_cast<long long>(ReadData(4));
        char formType[4] = {};
        Read(formType, 4);
        // A body too small for its form type cannot be walked past.
        if (size < 4)
            break;
        if (CTextUtil::CompID(formType, type))
        {
            Seek(at, 0);
            return static_cast<unsigned>(std::min(size + 8, m_pFile->GetFileSize() - at));
        }
        // The four type bytes are already read, leaving size - 4, rounded up to even: a size of 11
        // skips 8, which with the 12 bytes read makes 20, the header plus a body padded to 12.
        Jump((size - 3) & ~1LL);
        if (Tell() <= at)
            break;
    }
    Seek(start, 0);
    return 0;
}
