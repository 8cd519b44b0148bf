#pragma once

#include "app/core/Thread.h"
#include "media/AbstractFile.h"

// A file on a POSIX descriptor with 64-bit offsets. Opening for reading is
// read-only; for writing it is write-only, creating (mode 0644) and
// truncating. Only regular files open: a FIFO or a device named in a library
// is refused at once instead of blocking. Read and Tell run under one lock so
// that another thread may ask for the position while a block is read.
class CBinaryFile64Base : public CAbstractFile
{
public:
    class Factory : public CAbstractFile::Factory
    {
    public:
        Factory(bool forWriting, const wchar_t* path);
        CAbstractFile* create() override;

    private:
        bool m_bWrite;
        std::wstring m_sPath;
        bool m_bHasPath;
    };

    explicit CBinaryFile64Base(bool forWriting);
    ~CBinaryFile64Base() override;

    bool IsFileOpen() override;
    long long GetFileSize() override;
    int Close() override;
    unsigned Read(void* buffer, unsigned count) override;
    unsigned Write(const void* data, unsigned count) override;
    long long Seek(long long offset, int whence) override;
    long long Tell() override;
    void MoveToEnd() override;
    // Moves by delta, never outside 0 and the file size.
    void Jump(long long delta) override;
    bool GetFileTimeStamp(char* date, char* time) override;
    long long stopPosForFindChunk(long long start, long long limit) override;

    // Opens the path (UTF-32); returns the descriptor or -1 (the path is then
    // cleared). A null path means standard input (reading) or standard output
    // (writing); closing such a file leaves the process's stream open.
    virtual int Open(const wchar_t* path);

    // For a file opened for writing: why a write, the flush to disk or the
    // close failed since it was opened (the system's reason for the first
    // failure); empty while every byte reached the file. Kept after Close,
    // so a caller asks once the file is finished.
    const std::string& GetWriteFailure() const { return m_sWriteFailure; }

protected:
    // Records the first failure of the file being written.
    void NoteWriteFailure(const std::string& reason);

private:
    std::string m_sWriteFailure;
    int m_iFd = -1;
    bool m_bOwnsFd = false;
    CCriticalSection m_mLock;
};

// The plain file the tag and picture readers open for reading.
class CBinaryFile64 : public CBinaryFile64Base
{
public:
    explicit CBinaryFile64(bool forWriting = false) : CBinaryFile64Base(forWriting) {}
};
