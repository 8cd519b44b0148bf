#include "platform/FileSystem.h"

#include <sys/statvfs.h>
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
} // namespace platform
