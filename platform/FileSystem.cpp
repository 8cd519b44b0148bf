#include "platform/FileSystem.h"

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
    case 0xEF53UL: return "ext4";
    case 0x01021994UL: return "tmpfs";
    case 0x794C7630UL: return "overlay";
    case 0x9123683EUL: return "btrfs";
    case 0x58465342UL: return "xfs";
    default: return "unknown";
    }
}
} // namespace platform
