/*
 * Holds the file behind a reader, and abandons a writer's partly written file. OpenFile wraps the
 * path in a factory, setFactory has it create the file, and setFile swaps that in for the file
 * held before and hands over to the derived OpenPostProc for the result code. Reload sends the
 * same path through the virtual CloseFile and OpenFile again.
 */
#include "media/AudioFileReadBase.h"

#include "app/core/DataUtil.h"
#include "app/core/FileUtil.h"
#include "foundation/TextUtil.h"

#include <algorithm>
#include <cstdio>

CAudioFileReadBase::~CAudioFileReadBase()
{
    delete m_pFile;
    m_pFile = nullptr;
}

int CAudioFileReadBase::setFactory(CAbstractFile::Factory& factory) { return setFile(factory.create()); }

// Ownership passes to this object even when OpenPostProc fails or throws: the file then stays in
// m_pFile and is not deleted here.
int CAudioFileReadBase::setFile(CAbstractFile* file)
{
    if (m_pFile != nullptr)
    {
        m_pFile->Close();
        delete m_pFile;
    }
    m_pFile = file;
    if (file == nullptr)
        return 2;
    try
    {
        return OpenPostProc();
    }
    catch (...)
    {
        return 2;
    }
}

int CAudioFileReadBase::OpenFile(const wchar_t* path)
{
    CBinaryFile64Base::Factory factory(false, path);
    return setFactory(factory);
}

unsigned CAudioFileReadBase::ReadAttachedPicture(unsigned char* buffer, unsigned size)
{
    if (buffer != nullptr && size > 0)
        std::fill_n(buffer, size, static_cast<unsigned char>(0));
    return 0;
}

unsigned CAudioFileReadBase::ReadLyrics(wchar_t* buffer, unsigned size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = 0;
    return 0;
}

bool CAudioFileReadBase::IsOnSlowDrive()
{
    return CFileUtil::IsOnCDRomDrive(m_pFile != nullptr ? m_pFile->GetFilePathW().c_str() : L"");
}

void CAudioFileReadBase::Reload()
{
    if (m_pFile == nullptr)
        return;
    const std::wstring path = m_pFile->GetFilePathW().substr(0, 1023);
    if (path.empty())
        return;
    // The range is read before closing, as the reopened source may start with another selection. A
    // start of 1,000 with 4,000 samples selects frames 1,000 to 5,000 again.
    const long long start = GetAbsStartSample();
    const long long stop = start + GetNumSamples();
    CloseFile();
    OpenFile(path.c_str());
    ExtractData(start, stop);
}

int CAudioFileReadBase::Close() { return m_pFile != nullptr ? m_pFile->Close() : 1; }

void CAudioFileReadBase::UseFileTimeStampAsRecDate()
{
    // The file writes the blank shapes itself when it cannot be examined.
    char date[16] = "    -  -  ", time[16] = "  :  :  ";
    if (m_pFile != nullptr)
        m_pFile->GetFileTimeStamp(date, time);
    m_MetadataTag.SetMetadataText(MetadataTag::RecDate, date, true);
    m_MetadataTag.SetMetadataText(MetadataTag::RecTime, time, true);
}

CAudioFileWriteBase::~CAudioFileWriteBase() = default;

void CAudioFileWriteBase::RemoveFile()
{
    if (!IsFileOpen())
        return;
    // Closing forgets the path, so it is taken first.
    const std::string path = GetFilePath();
    CloseFile();
    // A derived CloseFile may leave the file itself open, so it is closed here before the path is
    // deleted.
    if (IsFileOpen())
        Close();
    if (!path.empty())
        std::remove(path.c_str());
}

void CAudioFileWriteBase::GetCurTime(int* hours, int* minutes, float* seconds)
{
    CDataUtil::SecondToTime(GetCurTimeSecond(), hours, minutes, seconds);
}

double CAudioFileWriteBase::GetCurTimeSecond()
{
    const unsigned rate = GetSampleRate();
    return rate == 0 ? 0.0 : static_cast<double>(GetCurSamplePosition()) / rate;
}
