#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace tumbra::test
{
inline bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Maps the ids of the user who made the user namespace this process has just
// entered (UID, GID outside): to root inside when AS_ROOT, else to the same
// ids. Until then the process is nobody there.
inline bool mapIdsOfUserNamespace(uid_t uid, gid_t gid, bool asRoot)
{
    const auto inside = [asRoot](unsigned id) { return asRoot ? std::string("0") : std::to_string(id); };
    return writeProcFile("/proc/self/setgroups", "deny")
        && writeProcFile("/proc/self/uid_map", inside(uid) + " " + std::to_string(uid) + " 1")
        && writeProcFile("/proc/self/gid_map", inside(gid) + " " + std::to_string(gid) + " 1");
}
} // namespace tumbra::test
