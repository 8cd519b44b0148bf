#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <sys/vfs.h>

namespace platform
{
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
} // namespace platform
