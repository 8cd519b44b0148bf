#pragma once

#include <string>

// A random-access file as the audio-file readers and writers see it: bytes,
// positions and integers of 1 to 8 bytes in either byte order. Sizes and
// positions are byte counts; offsets are signed 64-bit.
class CAbstractFile
{
public:
    // Makes an opened file, or null; handed to a reader so that the reader
    // never names the concrete file class.
    class Factory
    {
    public:
        virtual ~Factory() = default;
        virtual CAbstractFile* create() = 0;
    };

    explicit CAbstractFile(bool forWriting) : m_bWrite(forWriting) {}
    virtual ~CAbstractFile() = default;

    CAbstractFile(const CAbstractFile&) = delete;
    CAbstractFile& operator=(const CAbstractFile&) = delete;

    virtual bool IsFileOpen() = 0;
    virtual long long GetFileSize() = 0;
    virtual long long GetAvailableSize() { return GetFileSize(); }
    virtual int Close() = 0;
    virtual unsigned Read(void* buffer, unsigned count) = 0;
    virtual unsigned Write(const void* data, unsigned count) = 0;
    // whence as for POSIX: 0 from the start, 1 from here, 2 from the end.
    virtual long long Seek(long long offset, int whence) = 0;
    virtual long long Tell() = 0;
    virtual void MoveToEnd() = 0;
    virtual void Jump(long long delta) = 0;
    // "YYYY-MM-DD" and "HH:MM:SS" of the last change, local time, into
    // buffers of at least 11 and 9 bytes; false leaves the blank shapes
    // "    -  -  " and "  :  :  ".
    virtual bool GetFileTimeStamp(char* date, char* time) = 0;
    // count bytes (1 to 8) read as one unsigned value; bytes that the file
    // did not deliver count as 0, and a count below 1 gives 0.
    virtual unsigned long long ReadDataLittleEndian(int count);
    virtual unsigned long long ReadDataBigEndian(int count);
    virtual void WriteDataLittleEndian(long long value, int count);
    virtual void WriteDataBigEndian(long long value, int count);
    // Where a chunk search from start over limit bytes must stop: the smaller
    // of the file size and start + limit; a negative limit means the end.
    virtual long long stopPosForFindChunk(long long start, long long limit) = 0;

    std::string GetFilePath() const;
    const std::wstring& GetFilePathW() const { return m_sPath; }
    bool IsForWriting() const { return m_bWrite; }

protected:
    std::wstring m_sPath;
    const bool m_bWrite;
};

// The reading side every audio-file reader offers on top of the file it owns:
// the file's operations forwarded (0 or false without a file), an integer in
// the format's byte order, and the RIFF / IFF chunk searches.
class IAbstractFilePeer
{
public:
    IAbstractFilePeer() = default;
    virtual ~IAbstractFilePeer();

    IAbstractFilePeer(const IAbstractFilePeer&) = delete;
    IAbstractFilePeer& operator=(const IAbstractFilePeer&) = delete;

    virtual int setFactory(CAbstractFile::Factory& factory) = 0;
    virtual int setFile(CAbstractFile* file) = 0;

    virtual bool IsFileOpen();
    virtual long long GetFileSize();
    virtual long long GetAvailableSize();
    virtual unsigned Read(void* buffer, unsigned count);
    virtual unsigned Write(const void* data, unsigned count);
    virtual long long Seek(long long offset, int whence);
    virtual long long Tell();
    virtual void MoveToEnd();
    virtual void Jump(long long delta);
    virtual bool GetFileTimeStamp(char* date, char* time);
    virtual unsigned long long ReadData(int count) = 0;
    virtual void WriteData(long long value, int count) = 0;

    // Searches from the current position for the chunk id within limit bytes
    // (negative: to the end of the file). Found: the position is left at the
    // chunk's identifier and the whole chunk length (size + 8) is returned,
    // cut to the bytes the file holds. Not found, or a chunk of size 0 met:
    // the position is restored and 0 returned.
    unsigned FindChunk8(const char* id, long long limit);
    // The same for a chunk id whose body starts with the form type (a "LIST"
    // of type "INFO"); chunks of that id with another type are passed over.
    unsigned FindChunk8WithType(const char* id, const char* type, long long limit);

protected:
    CAbstractFile* m_pFile = nullptr; // owned by the reader that holds it
};
