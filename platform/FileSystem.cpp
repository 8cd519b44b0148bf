/*
 * Answers questions about mounted file systems and copies or moves regular files so that the
 * target appears complete or not at all. moveFileWhole tries a rename first and falls back to
 * copyFileWhole across file systems; the copy reads through openRegularFile, fills a temporary in
 * the target's folder with writeWhole, and then puts it in the target's place. Errors travel in
 * errno until failWith turns them into text.
 */
#include "platform/FileSystem.h"

#include "platform/Temporary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <sys/vfs.h>

namespace platform
{
// "unknown" means the system answered with another type; an empty string means there was no
// answer.
juce::String fileSystemTypeName(const char* path)
{
    if (path == nullptr || *path == 0)
        return {};

    struct statfs info {};
    if (statfs(path, &info) != 0)
        return {};

    // Magic numbers from the kernel's <linux/magic.h>.
    switch (static_cast<unsigned long>(info.f_type))
    {
    case 0x9660UL: return "cd9660";
    case 0x15013346UL: return "udf";
    default: return "unknown";
    }
}

double freeBytes(const char* path)
{
    if (path == nullptr || *path == 0)
        return 0.0;

    struct statvfs info {};
    if (statvfs(path, &info) != 0)
        return 0.0;
    // Blocks open to ordinary users times the block size, converted first so that the product
    // can't overflow an integer: 1000 blocks of 4096 give 4096000.
    return static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
}
int openRegularFile(const char* path, bool forWriting)
{
    if (path == nullptr || *path == 0)
        return -1;

    // O_NONBLOCK makes opening a FIFO return at once; it is cleared again for
    // the regular file that remains. A FIFO opened for writing without a
    // reader fails outright (ENXIO).
    struct stat before {};
    // Checked before opening, because the open itself can act on a device; a missing file passes,
    // so that writing can create it.
    const bool exists = ::stat(path, &before) == 0;
    if (exists && !S_ISREG(before.st_mode))
        return -1;
    const int flags = (forWriting ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    int fd;
    do
        fd = ::open(path, flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;

    struct stat info {};
    // The path may have come to name something else since the first check, so the opened
    // descriptor is checked too.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

namespace
{
bool failWith(juce::String* error, int errorNumber)
{
    if (error != nullptr)
        *error = juce::String::fromUTF8(std::strerror(errorNumber != 0 ? errorNumber : EIO));
    return false;
}

} // namespace

bool writeWhole(int fd, const void* bytes, std::size_t size)
{
    auto* data = static_cast<const char*>(bytes);
    while (size > 0)
    {
        // A write may take fewer bytes than asked: after 4 of 10 the loop goes on with the
        // remaining 6.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write of zero bytes sets no errno, yet callers read their reason from it.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyFileWhole(const juce::File& source, const juce::File& target, juce::String* error)
{
    // Refusing a file for its kind may leave errno untouched; the zero then selects EINVAL below.
    errno = 0;
    const int in = openRegularFile(source.getFullPathName().toRawUTF8(), false);
    if (in < 0)
        return failWith(error, errno != 0 ? errno : EINVAL);
    OwnTemporary temporary(target.getParentDirectory());
    if (!temporary.made())
    {
        ::close(in);
        return failWith(error, temporary.error());
    }
    const int out = temporary.descriptor();

    int reason = 0;
    // Keeps the first failure, so that later steps don't hide its cause.
    const auto note = [&reason] {
        if (reason == 0)
            reason = errno != 0 ? errno : EIO;
    };
    struct stat info {};
    if (::fstat(in, &info) != 0)
        note();
    std::vector<char> buffer(1 << 16);
    long long copied = 0;
    while (reason == 0)
    {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            note();
        if (got <= 0)
            break;
        if (!writeWhole(out, buffer.data(), static_cast<std::size_t>(got)))
            note();
        copied += got;
    }
    ::close(in);
    if (reason == 0 && copied != static_cast<long long>(info.st_size))
        reason = EIO; // the source changed while it was copied
    // The data must be on disk before the target's name leads to it.
    if (reason == 0 && ::fsync(out) != 0)
        note();
    if (!temporary.close())
        note();
    if (reason == 0 && !temporary.replace(target))
        note();
    // A temporary not renamed goes with its object.
    return reason == 0 || failWith(error, reason);
}

bool moveFileWhole(const juce::File& source, const juce::File& target, juce::String* error)
{
    // lstat doesn't follow links, so a symbolic link is refused here, while copyFileWhole would
    // copy the file behind it.
    struct stat info {};
    if (::lstat(source.getFullPathName().toRawUTF8(), &info) != 0)
        return failWith(error, errno);
    if (!S_ISREG(info.st_mode))
        return failWith(error, EINVAL);
    if (std::rename(source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    // EXDEV means source and target lie on different file systems, the one failure that a copy
    // gets round.
    if (errno != EXDEV)
        return failWith(error, errno);
    if (!copyFileWhole(source, target, error))
        return false;
    // Should the source refuse to go, both copies are whole: nothing is lost.
    ::unlink(source.getFullPathName().toRawUTF8());
    return true;
}
} // namespace platform
