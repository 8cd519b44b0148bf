#include "platform/Temporary.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform
{
namespace
{
constexpr char kJournalHeader[] = "tumbra temporaries 1\n";
constexpr char kJournalEnding[] = ".journal";
constexpr char kJournalNewEnding[] = ".journal.new";
constexpr char kLockEnding[] = ".lock";
constexpr char kDamagedEnding[] = ".damaged";

// A temporary as made: where, and which file. The inode alone is not
// enough, for a file system gives a removed file's number to the next one
// made; the birth time tells them apart where the file system keeps it
// (0 where not).
struct Entry
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t bornSeconds = 0;
    std::uint32_t bornNanoseconds = 0;
    std::string path;
};

// The file's identity; false when it cannot be had.
bool identity(int directory, const char* path, int flags, Entry& entry)
{
    struct statx info {};
    if (::statx(directory, path, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return false;
    entry.device = ::makedev(info.stx_dev_major, info.stx_dev_minor);
    entry.inode = info.stx_ino;
    if ((info.stx_mask & STATX_BTIME) != 0)
    {
        entry.bornSeconds = info.stx_btime.tv_sec;
        entry.bornNanoseconds = info.stx_btime.tv_nsec;
    }
    return true;
}

bool endsWith(const std::string& text, const char* ending)
{
    const std::size_t length = std::strlen(ending);
    return text.size() >= length && text.compare(text.size() - length, length, ending) == 0;
}

std::uint64_t checksum(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

// A path on one line: every byte that could end or split it is escaped.
std::string escaped(const std::string& path)
{
    std::string out;
    for (const unsigned char c : path)
    {
        if (c <= 0x20 || c == '%' || c == 0x7F)
        {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

bool unescaped(const std::string& text, std::string& path)
{
    path.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            path += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        path += static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
    }
    return !path.empty();
}

std::string serialised(const std::vector<Entry>& entries)
{
    std::string text = kJournalHeader;
    for (const auto& entry : entries)
        text += std::to_string(entry.device) + " " + std::to_string(entry.inode) + " "
                + std::to_string(entry.bornSeconds) + " " + std::to_string(entry.bornNanoseconds) + " "
                + escaped(entry.path) + "\n";
    char ending[64];
    std::snprintf(ending, sizeof ending, "end %zu %016llx\n", entries.size(),
                  static_cast<unsigned long long>(checksum(text)));
    return text + ending;
}

// The journal's entries; false when it is not one whole journal.
bool parsed(const std::string& text, std::vector<Entry>& entries)
{
    entries.clear();
    if (text.size() <= std::strlen(kJournalHeader))
        return false;
    const std::size_t end = text.rfind("end ", text.size() - 2);
    if (text.compare(0, std::strlen(kJournalHeader), kJournalHeader) != 0 || end == std::string::npos
        || text.back() != '\n' || (end > 0 && text[end - 1] != '\n'))
        return false;
    const std::string body = text.substr(0, end);
    std::size_t count = 0;
    unsigned long long sum = 0;
    if (std::sscanf(text.c_str() + end, "end %zu %llx", &count, &sum) != 2 || sum != checksum(body))
        return false;
    std::size_t at = std::strlen(kJournalHeader);
    while (at < body.size())
    {
        const std::size_t lineEnd = body.find('\n', at);
        const std::string line = body.substr(at, lineEnd - at);
        at = lineEnd + 1;
        Entry entry;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long bornSeconds = 0;
        unsigned bornNanoseconds = 0;
        int consumed = 0;
        if (std::sscanf(line.c_str(), "%llu %llu %lld %u %n", &device, &inode, &bornSeconds, &bornNanoseconds,
                        &consumed)
                != 4
            || consumed <= 0 || !unescaped(line.substr(static_cast<std::size_t>(consumed)), entry.path))
            return false;
        entry.device = device;
        entry.inode = inode;
        entry.bornSeconds = bornSeconds;
        entry.bornNanoseconds = bornNanoseconds;
        entries.push_back(std::move(entry));
    }
    return entries.size() == count;
}

bool readWhole(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < (1 << 24);
    text.clear();
    char buffer[4096];
    while (ok)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string baseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the file at the entry's path is still the temporary recorded.
bool stillTheTemporary(const Entry& entry)
{
    struct stat info {};
    Entry now;
    if (::lstat(entry.path.c_str(), &info) != 0 || !identity(AT_FDCWD, entry.path.c_str(), 0, now))
        return false;
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid() && now.device == entry.device
           && now.inode == entry.inode && now.bornSeconds == entry.bornSeconds
           && now.bornNanoseconds == entry.bornNanoseconds && baseName(entry.path).rfind(kTemporaryPrefix, 0) == 0;
}

// This process's record of its temporaries. Made once and never destroyed:
// a save at exit may still make a temporary.
class Journal
{
public:
    static Journal& instance()
    {
        static auto* journal = new Journal;
        return *journal;
    }

    void use(const std::string& folder)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        // A forked process is another writer: it takes an identity and a
        // lock of its own and records none of its parent's files.
        if (folder == m_sFolder && m_pid == ::getpid())
            return;
        if (m_iLock >= 0)
            ::close(m_iLock);
        m_iLock = -1;
        m_entries.clear();
        m_sFolder = folder;
        m_pid = ::getpid();
        std::random_device random;
        char id[48];
        std::snprintf(id, sizeof id, "%ld-%08x", static_cast<long>(m_pid), random());
        m_sId = id;
        if (folder.empty() || !juce::File(juce::String::fromUTF8(folder.c_str())).createDirectory().wasOk())
            return;
        // Without the lock held nothing is recorded: a journal of no held
        // lock is one a sweep would take for a dead writer's.
        const int lock = ::open(path(kLockEnding).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0)
            m_iLock = lock;
        else if (lock >= 0)
            ::close(lock);
    }

    void add(Entry entry)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (m_iLock < 0 || m_pid != ::getpid())
            return;
        m_entries.push_back(std::move(entry));
        rewrite();
    }

    void strike(const std::string& temporary)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (m_iLock < 0 || m_pid != ::getpid())
            return;
        for (auto at = m_entries.begin(); at != m_entries.end(); ++at)
            if (at->path == temporary)
            {
                m_entries.erase(at);
                rewrite();
                return;
            }
    }

    std::string folder()
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_sFolder;
    }

    std::string id()
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_sId;
    }

private:
    std::string path(const char* ending) const { return m_sFolder + "/" + m_sId + ending; }

    // The journal through a temporary of its own and a rename, so that a
    // sweep reads either the old record or the new one. It is not flushed to
    // the disk: a record lost with the power only leaves a temporary behind,
    // and a record cut short is refused as a whole.
    void rewrite()
    {
        const auto journal = path(kJournalEnding);
        if (m_entries.empty())
        {
            ::unlink(journal.c_str());
            return;
        }
        const auto fresh = path(kJournalNewEnding);
        const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return;
        const bool written = writeAll(fd, serialised(m_entries));
        if (::close(fd) == 0 && written)
            std::rename(fresh.c_str(), journal.c_str());
        else
            ::unlink(fresh.c_str());
    }

    std::mutex m_mutex;
    std::string m_sFolder;
    std::string m_sId;
    pid_t m_pid = 0;
    int m_iLock = -1;
    std::vector<Entry> m_entries;
};

// Renames a journal that cannot be trusted out of the sweep's way, kept.
void keepAside(const std::string& journal)
{
    std::string target = journal + kDamagedEnding;
    for (int n = 2; ::access(target.c_str(), F_OK) == 0; ++n)
        target = journal + kDamagedEnding + "." + std::to_string(n);
    std::rename(journal.c_str(), target.c_str());
}

// Removes what one dead writer's journal names; false when a file it names
// is still there (the journal must then stay for the next start).
bool sweepJournal(const std::string& journal, int& removed)
{
    std::string text;
    if (!readWhole(journal, text))
        return errno == ENOENT;
    std::vector<Entry> entries;
    if (!parsed(text, entries))
    {
        keepAside(journal);
        return true;
    }
    bool done = true;
    for (const auto& entry : entries)
    {
        if (!stillTheTemporary(entry))
            continue;
        if (::unlink(entry.path.c_str()) == 0)
            ++removed;
        else if (errno != ENOENT)
            done = false;
    }
    if (done)
        ::unlink(journal.c_str());
    return done;
}
} // namespace

void recordTemporariesIn(const juce::File& journalFolder)
{
    Journal::instance().use(journalFolder.getFullPathName().toStdString());
}

int removeLeftoverTemporaries()
{
    auto& journal = Journal::instance();
    const auto folder = journal.folder();
    const auto own = journal.id();
    if (folder.empty())
        return 0;
    std::vector<std::string> writers;
    if (DIR* listing = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(listing))
        {
            const std::string name = entry->d_name;
            if (endsWith(name, kLockEnding))
                writers.push_back(name.substr(0, name.size() - std::strlen(kLockEnding)));
        }
        ::closedir(listing);
    }
    int removed = 0;
    for (const auto& writer : writers)
    {
        if (writer == own)
            continue;
        const auto base = folder + "/" + writer;
        const auto lockPath = base + kLockEnding;
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (lock < 0)
            continue;
        // A writer that runs holds its lock, whatever became of its process
        // identifier; a free lock is a writer gone.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
        {
            const bool swept = sweepJournal(base + kJournalEnding, removed);
            const bool sweptNew = sweepJournal(base + kJournalNewEnding, removed);
            if (swept && sweptNew)
                ::unlink(lockPath.c_str());
        }
        ::close(lock);
    }
    return removed;
}

OwnTemporary::OwnTemporary(const juce::File& folder, const char* suffix)
{
    const std::string ending = suffix != nullptr ? suffix : "";
    std::string name = folder.getFullPathName().toStdString() + "/" + kTemporaryPrefix
                       + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX" + ending;
    m_fd = ::mkostemps(name.data(), static_cast<int>(ending.size()), O_CLOEXEC);
    if (m_fd < 0)
    {
        m_error = errno != 0 ? errno : EIO;
        return;
    }
    m_path = name;
    m_bOwned = true;
    Entry entry;
    if (::fchmod(m_fd, 0644) != 0 || !identity(m_fd, "", AT_EMPTY_PATH, entry))
    {
        m_error = errno != 0 ? errno : EIO;
        remove();
        return;
    }
    entry.path = m_path;
    Journal::instance().add(std::move(entry));
}

OwnTemporary::~OwnTemporary()
{
    if (m_bOwned)
        remove();
    else if (m_fd >= 0)
        ::close(m_fd);
}

juce::File OwnTemporary::file() const
{
    return m_path.empty() ? juce::File() : juce::File(juce::String::fromUTF8(m_path.c_str()));
}

bool OwnTemporary::close()
{
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool OwnTemporary::replace(const juce::File& target)
{
    if (!m_bOwned)
    {
        errno = ENOENT;
        return false;
    }
    if (!close())
        return false;
    if (std::rename(m_path.c_str(), target.getFullPathName().toRawUTF8()) != 0)
        return false;
    m_bOwned = false;
    Journal::instance().strike(m_path);
    return true;
}

void OwnTemporary::remove()
{
    const int reason = errno;
    close();
    if (m_bOwned)
    {
        ::unlink(m_path.c_str());
        m_bOwned = false;
        Journal::instance().strike(m_path);
    }
    errno = reason;
}
} // namespace platform
