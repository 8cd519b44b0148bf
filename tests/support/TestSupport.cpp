/*
 * Gives tests folders, files, mounts and limits through objects whose destructors put things back,
 * and reads /proc to observe this process's threads and children. Temporary folders lie under the
 * tmp folder of the HOME that the test's main function sets, so that has to happen first. The two
 * mount classes share one pattern: try the mount, and only when it is refused with EPERM enter a
 * user namespace and try once more. That step outlasts the object, since the process stays in the
 * namespace.
 */
#include "tests/support/TestSupport.h"

#include "platform/Bundle.h"
#include "tests/support/UserNamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

namespace tumbra::test
{
juce::File homeFolder()
{
    return juce::File(juce::SystemStats::getEnvironmentVariable("HOME", {}));
}

TempFolder::TempFolder()
    : m_folder(homeFolder().getChildFile("tmp").getNonexistentChildFile("folder", "", false))
{
    m_folder.createDirectory();
}

TempFolder::~TempFolder()
{
    m_folder.deleteRecursively();
}

void writeFile(const juce::File& file, const void* data, std::size_t size)
{
    // The folders must exist first, as the data is written beside the target and then moved over
    // it. With a size of zero JUCE deletes the file instead of leaving an empty one.
    file.getParentDirectory().createDirectory();
    file.replaceWithData(data, size);
}

void writeFile(const juce::File& file, const juce::String& utf8Text)
{
    writeFile(file, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8());
}

juce::MemoryBlock readFile(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

ScopedMainBundle::ScopedMainBundle(const juce::File& parent, const juce::String& name)
    : m_folder(parent.getChildFile(name + ".app"))
{
    resources().createDirectory();
    platform::Bundle::setMainBundleFolder(m_folder);
}

ScopedMainBundle::~ScopedMainBundle()
{
    // An empty File is set here, not the bundle that was set before; the folder itself stays on
    // disk until its parent is removed.
    platform::Bundle::setMainBundleFolder({});
}
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // The signal is ignored before the limit drops, and the destructor goes the other way round,
    // so no write meets the low limit with the old handler in place.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limited = m_previous;
    // Only the soft limit changes. The hard limit stays, which lets an unprivileged process raise
    // the soft one again in the destructor.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

namespace
{
// A user without the right to mount becomes root of a user namespace of
// its own, with a mount namespace of its own, where mounting a tmpfs is
// allowed: the process stays in it for the rest of its life (a test
// process runs one test). Only a process of one thread can do that.
bool enterUserNamespace()
{
    if (juce::File("/proc/self/task").getNumberOfChildFiles(juce::File::findDirectories) != 1)
        return false;
    // The ids are read before unshare: afterwards, until the maps are written, the calls return
    // the overflow id, and the maps need the outside ids.
    const auto uid = ::getuid();
    const auto gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return mapIdsOfUserNamespace(uid, gid, true)
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
} // namespace

ScopedTmpfs::ScopedTmpfs(std::size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    const auto mountIt = [&] {
        return ::mount("tmpfs", m_folder.path().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    };
    m_bMounted = mountIt() || (errno == EPERM && enterUserNamespace() && mountIt());
}

ScopedTmpfs::~ScopedTmpfs()
{
    // Runs before m_folder is destroyed, so the mount is gone when the folder is deleted.
    // Detaching works even while a file on it is still open.
    if (m_bMounted)
        ::umount2(m_folder.path().toRawUTF8(), MNT_DETACH);
}

namespace
{
// A bind mount made read-only keeps the flags of the mount it shows, which
// a user namespace may not drop.
unsigned long flagsOfMountUnder(const char* path)
{
    struct statvfs fs {};
    if (::statvfs(path, &fs) != 0)
        return 0;
    unsigned long flags = 0;
    // The flags are translated in pairs because the two sets of bits differ in places: on Linux
    // ST_RELATIME is 4096 while MS_RELATIME is 2097152.
    for (const auto& [kept, flag] : { std::pair { ST_NOSUID, MS_NOSUID }, { ST_NODEV, MS_NODEV }, { ST_NOEXEC, MS_NOEXEC },
                                      { ST_NOATIME, MS_NOATIME }, { ST_NODIRATIME, MS_NODIRATIME },
                                      { ST_RELATIME, MS_RELATIME } })
        flags |= (fs.f_flag & kept) != 0 ? flag : 0;
    return flags;
}
} // namespace

ScopedReadOnlyFolder::ScopedReadOnlyFolder(const juce::File& folder)
    : m_folder(folder)
{
    const std::string folderPath = m_folder.getFullPathName().toStdString();
    const char* path = folderPath.c_str();
    const auto mountIt = [&] {
        if (::mount(path, path, nullptr, MS_BIND, nullptr) != 0)
            return false;
        // Making the bind ignores the read-only flag, so a second call, a remount, sets it. If
        // that fails, the writable bind is taken away again before the fallback.
        if (::mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | flagsOfMountUnder(path), nullptr) == 0)
            return true;
        ::umount2(path, MNT_DETACH);
        return false;
    };
    m_bMounted = mountIt() || (errno == EPERM && enterUserNamespace() && mountIt());
    if (!m_bMounted)
        m_folder.setReadOnly(true, false);
}

ScopedReadOnlyFolder::~ScopedReadOnlyFolder()
{
    if (m_bMounted)
        ::umount2(m_folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    else
        m_folder.setReadOnly(false, false);
}

bool ScopedReadOnlyFolder::holds() const
{
    // Tries a real file rather than looking at permission bits, which say nothing about root or a
    // read-only mount.
    const auto probe = m_folder.getNonexistentChildFile("probe", "", false);
    if (!probe.create().wasOk())
        return true;
    probe.deleteFile();
    return false;
}

bool waitForChildProcessesToEnd()
{
    // A child is a process whose parent (the fourth field of its stat,
    // after the name in parentheses) is this one, from its fork on.
    const auto running = [] {
        const juce::String self(getpid());
        for (const auto& process : juce::File("/proc").findChildFiles(juce::File::findDirectories, false))
        {
            if (!process.getFileName().containsOnly("0123456789"))
                continue;
            // For "123 (a) b) S 45 ..." the text after the last parenthesis splits into "S", "45"
            // and so on, so field 0 is the state and field 1 the parent, even when the name holds
            // parentheses or spaces.
            const auto stat = process.getChildFile("stat").loadFileAsString();
            // Trimmed: a leading space would make an empty first token.
            const auto fields = juce::StringArray::fromTokens(
                stat.fromLastOccurrenceOf(")", false, false).trimStart(), " ", "");
            // A zombie has done all it will do.
            if (fields.size() > 2 && fields[1] == self && fields[0] != "Z")
                return true;
        }
        return false;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Looks once more, so children that ended during the last sleep before the deadline still
    // count as ended.
    return !running();
}

namespace
{
// The name is cut to 15 characters before comparing, so longer names that share those characters
// are counted together.
juce::Array<juce::File> threadFolders(const juce::String& name)
{
    juce::Array<juce::File> named;
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        if (task.getChildFile("status").loadFileAsString().upToFirstOccurrenceOf("\n", false, false)
            == "Name:\t" + name.substring(0, 15))
            named.add(task);
    return named;
}
} // namespace

int threadsNamed(const juce::String& name)
{
    return threadFolders(name).size();
}

juce::StringArray threadIds()
{
    juce::StringArray ids;
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        ids.add(task.getFileName());
    return ids;
}

long threadWaits(const juce::StringArray& ids)
{
    long waits = 0;
    for (const auto& id : ids)
    {
        const auto task = juce::File("/proc/self/task").getChildFile(id);
        juce::StringArray lines;
        lines.addLines(task.getChildFile("status").loadFileAsString());
        // The prefix has to start the line, which keeps out "nonvoluntary_ctxt_switches:". A
        // thread that has ended has no status to read and adds nothing, so the sum can fall
        // between two calls.
        for (const auto& line : lines)
            if (line.startsWith("voluntary_ctxt_switches:"))
                waits += line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue();
    }
    return waits;
}

} // namespace tumbra::test
