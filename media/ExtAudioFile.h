#pragma once

#include "media/AbstractFile.h"

#include <memory>

namespace platform::codec
{
class AudioFileDecoder;
}

// A "file" that only holds a decoder of a compressed song for the compressed
// song reader, which does all audio access through the decoder itself. Every
// byte-level operation is inert.
class CExtAudioFile : public CAbstractFile
{
public:
    class Factory : public CAbstractFile::Factory
    {
    public:
        explicit Factory(const wchar_t* path);
        CAbstractFile* create() override;

    private:
        std::wstring m_sPath;
    };

    CExtAudioFile();
    ~CExtAudioFile() override;

    bool IsFileOpen() override { return m_pDecoder != nullptr; }
    long long GetFileSize() override { return 0; }
    int Close() override;
    unsigned Read(void*, unsigned) override { return 0; }
    unsigned Write(const void*, unsigned) override { return 0; }
    long long Seek(long long, int) override { return 0; }
    long long Tell() override { return 0; }
    void MoveToEnd() override {}
    void Jump(long long) override {}
    bool GetFileTimeStamp(char*, char*) override { return false; }
    unsigned long long ReadDataLittleEndian(int) override { return 0; }
    unsigned long long ReadDataBigEndian(int) override { return 0; }
    void WriteDataLittleEndian(long long, int) override {}
    void WriteDataBigEndian(long long, int) override {}
    long long stopPosForFindChunk(long long, long long) override { return 0; }

    // Opens the decoder on the path; -1 when it cannot be opened.
    virtual int Open(const wchar_t* path);
    virtual unsigned long long ReadData(int count) { return ReadDataLittleEndian(count); }
    virtual void WriteData(long long value, int count) { WriteDataLittleEndian(value, count); }

    platform::codec::AudioFileDecoder* GetDecoder() const { return m_pDecoder.get(); }

private:
    std::unique_ptr<platform::codec::AudioFileDecoder> m_pDecoder;
};
