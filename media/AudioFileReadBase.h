#pragma once

#include "media/AudioPlayerInput.h"
#include "media/BinaryFile64.h"

// The file side of every reader: it owns the file it is given and opens it
// through a factory. Result codes of OpenFile: 0 success, 2 the file cannot be
// opened, 3 the format description is missing or unusable, 4 not this format
// or no audio data.
class CAudioFileReadBase : public IAbstractFilePeer, public CAudioPlayerInput
{
public:
    CAudioFileReadBase() = default;
    ~CAudioFileReadBase() override;

    int setFactory(CAbstractFile::Factory& factory) override;
    // Deletes a file already held and holds this one: 2 when it is null,
    // otherwise the result of OpenPostProc (2 when that throws).
    int setFile(CAbstractFile* file) override;
    void WriteData(long long, int) override {}

    virtual int OpenFile(const wchar_t* path);
    virtual void CloseFile() = 0;
    virtual const char* GetFormatUniqueID() = 0;
    virtual int GetMediaUniqueID() { return 0; }
    // Restricts the source to the absolute frames start .. stop.
    virtual void ExtractData(long long start, long long stop) = 0;
    virtual long long GetAbsStartSample() = 0;
    virtual long long GetCurAbsSamplePosition() { return GetAbsStartSample() + GetCurSamplePosition(); }
    // Two calls: without a buffer the size, then the bytes into the buffer.
    virtual unsigned GetAttachedPictureSize() { return 0; }
    virtual unsigned ReadAttachedPicture(unsigned char* buffer, unsigned size);
    virtual unsigned GetLyricsSize() { return 0; }
    virtual unsigned ReadLyrics(wchar_t* buffer, unsigned size);
    bool IsOnSlowDrive() override;
    // Closes and opens the same path again, keeping the extracted range.
    void Reload() override;
    virtual int OpenPostProc() = 0;
    virtual int Close();
    virtual unsigned ReadAudioDataForInternalProcess(int**, unsigned) { return 0; }

    long long GetAbsStopSample() { return GetAbsStartSample() + GetNumSamples(); }
    // The file's change time as the recording date and time.
    void UseFileTimeStampAsRecDate();

    CAbstractFile* GetFile() const { return m_pFile; }
};

// The base of the PCM file readers, the compressed song reader and the CD readers.
class CPcmFileReadBase : public CAudioFileReadBase
{
};

// The file side of every writer: a file opened for writing.
class CAudioFileWriteBase : public CBinaryFile64Base, public CAudioRecorderOutput
{
public:
    CAudioFileWriteBase() : CBinaryFile64Base(true) {}
    ~CAudioFileWriteBase() override;

    virtual int OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample,
                         unsigned short channels, int option) = 0;
    virtual void CloseFile() = 0;
    // Abandons a partly written file: closes it and deletes it from the disk.
    void RemoveFile() override;
    virtual const char* GetFormatUniqueID() = 0;
    virtual long long GetCurSamplePosition() = 0;
    virtual int SetMultipleMonoChIndex(int, unsigned short) { return -1; }
    virtual void GetCurTime(int* hours, int* minutes, float* seconds);
    virtual double GetCurTimeSecond();
};

class CPcmFileWriteBase : public CAudioFileWriteBase
{
};
