/*
 * Reads or writes one regular file, or the process's standard stream, through the POSIX descriptor
 * in m_iFd. A value of -1 there means closed, and the size, read, write, seek and tell calls then
 * answer 0. The factory opens the file before handing it over, so its caller gets an open file or
 * null. Whether Close really closes the descriptor hangs on m_bOwnsFd, which is false for a
 * standard stream. What goes wrong while writing collects in m_sWriteFailure, which outlives Close
 * and is cleared when Open is given a path.
 */
#include "media/BinaryFile64.h"

#include "foundation/TextUtil.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The blanks have the widths of the real texts, 10 and 8 characters, so the caller's buffers need
// 11 and 9 bytes with the terminator.
constexpr const char* kBlankDate = "    -  -  ";
constexpr const char* kBlankTime = "  :  :  ";
} // namespace

// A null path is remembered apart from the text, because create must pass null on to get a
// standard stream.
CBinaryFile64Base::Factory::Factory(bool forWriting, const wchar_t* path)
    : m_bWrite(forWriting), m_sPath(path != nullptr ? path : L""), m_bHasPath(path != nullptr)
{
}

CAbstractFile* CBinaryFile64Base::Factory::create()
{
    auto* file = new CBinaryFile64Base(m_bWrite);
    // The caller owns the result. Only -1 is a failure: standard input is descriptor 0, so a test
    // for zero would refuse it.
    if (file->Open(m_bHasPath ? m_sPath.c_str() : nullptr) == -1)
    {
        delete file;
        return nullptr;
    }
    return file;
}

CBinaryFile64Base::CBinaryFile64Base(bool forWriting) : CAbstractFile(forWriting) {}

CBinaryFile64Base::~CBinaryFile64Base()
{
    // A failure found by this Close is lost with the object; a writer that wants GetWriteFailure
    // has to call Close itself first.
    if (m_iFd != -1)
        Close();
}

int CBinaryFile64Base::Open(const wchar_t* path)
{
    if (m_iFd != -1)
        Close();
    if (path == nullptr)
    {
        m_sPath.clear();
        m_iFd = m_bWrite ? STDOUT_FILENO : STDIN_FILENO;
        m_bOwnsFd = false;
        return m_iFd;
    }
    // Cleared only after the former file's Close above, which may just have noted a failure of
    // that file.
    m_sWriteFailure.clear();
    m_sPath = path;
    m_iFd = platform::openRegularFile(GetFilePath().c_str(), m_bWrite);
    m_bOwnsFd = m_iFd != -1;
    if (m_iFd == -1)
        m_sPath.clear();
    return m_iFd;
}

bool CBinaryFile64Base::IsFileOpen() { return m_iFd != -1; }

long long CBinaryFile64Base::GetFileSize()
{
    if (m_iFd == -1)
        return 0;
    // A pipe or terminal on standard input has no size and answers 0, like an empty file.
    struct stat info {};
    if (::fstat(m_iFd, &info) == 0 && S_ISREG(info.st_mode))
        return static_cast<long long>(info.st_size);
    return 0;
}

int CBinaryFile64Base::Close()
{
    int result = 0;
    // EINVAL and EROFS mean that the descriptor cannot be synced, not that data was lost. A failed
    // fsync shows only in GetWriteFailure, since the return value is that of close alone.
    if (m_iFd != -1 && m_bOwnsFd)
    {
        // A written file is only whole once the disk has it: a full disk or
        // a failing device may show only here.
        if (m_bWrite && ::fsync(m_iFd) != 0 && errno != EINVAL && errno != EROFS)
            NoteWriteFailure(std::strerror(errno));
        result = ::close(m_iFd);
        if (m_bWrite && result != 0)
            NoteWriteFailure(std::strerror(errno));
    }
    // Forgotten even when close failed: a second close could hit a descriptor since given to
    // another file.
    m_iFd = -1;
    m_bOwnsFd = false;
    m_sPath.clear();
    return result;
}

unsigned CBinaryFile64Base::Read(void* buffer, unsigned count)
{
    if (m_iFd == -1 || buffer == nullptr || count == 0)
        return 0;
    m_mLock.Enter();
    ssize_t got;
    do
        got = ::read(m_iFd, buffer, count);
    while (got < 0 && errno == EINTR);
    m_mLock.Exit();
    // An error and the end of the file both give 0, and one call may return fewer bytes than asked
    // for.
    return got < 0 ? 0u : static_cast<unsigned>(got);
}

unsigned CBinaryFile64Base::Write(const void* data, unsigned count)
{
    if (m_iFd == -1 || data == nullptr || count == 0)
        return 0;
    // A short write is followed by the rest; what the system refuses is
    // remembered, so that no caller takes a cut file for a whole one.
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned done = 0;
    while (done < count)
    {
        // If the system takes 60 of 100 bytes, the next round offers the 40 from offset 60.
        const ssize_t written = ::write(m_iFd, bytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write of 0 bytes sets no errno, so it is noted as a full disk; trying again could
            // loop for ever.
            NoteWriteFailure(written < 0 ? std::strerror(errno) : std::strerror(ENOSPC));
            break;
        }
        done += static_cast<unsigned>(written);
    }
    return done;
}

void CBinaryFile64Base::NoteWriteFailure(const std::string& reason)
{
    // An empty reason gets a text of its own, because an empty m_sWriteFailure means that nothing
    // failed.
    if (m_sWriteFailure.empty())
        m_sWriteFailure = reason.empty() ? std::string("write failed") : reason;
}

long long CBinaryFile64Base::Seek(long long offset, int whence)
{
    if (m_iFd == -1)
        return 0;
    return static_cast<long long>(::lseek(m_iFd, static_cast<off_t>(offset), whence));
}

long long CBinaryFile64Base::Tell()
{
    if (m_iFd == -1)
        return 0;
    m_mLock.Enter();
    const off_t at = ::lseek(m_iFd, 0, SEEK_CUR);
    m_mLock.Exit();
    return static_cast<long long>(at);
}

void CBinaryFile64Base::MoveToEnd() { Seek(0, SEEK_END); }

void CBinaryFile64Base::Jump(long long delta)
{
    const long long here = Tell();
    const long long size = GetFileSize();
    // Added in two steps so that an extreme delta cannot overflow.
    long long target;
    // With size 1,000 and position 900, a delta of 200 exceeds the 100 left and gives 1,000; -950
    // exceeds the 900 behind and gives 0.
    if (delta > 0)
        target = delta > size - here ? size : here + delta;
    else
        target = -delta > here ? 0 : here + delta;
    // The clamp still counts when the position lies past the end: from 1,200 with size 1,000, a
    // delta of -100 gives 1,100, cut to 1,000.
    Seek(std::clamp(target, 0LL, size), SEEK_SET);
}

bool CBinaryFile64Base::GetFileTimeStamp(char* date, char* time)
{
    // Blanks go in first, so that every false return below leaves valid texts. Either pointer may
    // be null.
    if (date != nullptr)
        std::memcpy(date, kBlankDate, std::strlen(kBlankDate) + 1);
    if (time != nullptr)
        std::memcpy(time, kBlankTime, std::strlen(kBlankTime) + 1);
    struct stat info {};
    if (m_sPath.empty() || ::stat(GetFilePath().c_str(), &info) != 0)
        return false;
    struct tm local {};
    if (localtime_r(&info.st_mtime, &local) == nullptr)
        return false;
    // Each field is clamped to its width, so the texts always fit.
    char text[32];
    if (date != nullptr)
    {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", std::clamp(local.tm_year + 1900, 0, 9999),
                      std::clamp(local.tm_mon + 1, 1, 12), std::clamp(local.tm_mday, 1, 31));
        std::memcpy(date, text, 11);
    }
    if (time != nullptr)
    {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", std::clamp(local.tm_hour, 0, 23),
                      std::clamp(local.tm_min, 0, 59), std::clamp(local.tm_sec, 0, 59));
        std::memcpy(time, text, 9);
    }
    return true;
}

long long CBinaryFile64Base::stopPosForFindChunk(long long start, long long limit)
{
    const long long size = GetFileSize();
    // Compared with the room left, so that a huge limit cannot overflow start + limit. With size
    // 1,000 and start 100, a limit of 50 gives 150, while 950 or a negative one gives 1,000.
    if (limit < 0 || limit > size - start)
        return size;
    return start + limit;
}
