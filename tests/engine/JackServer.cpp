#include "JackServer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tumbra::test
{
namespace
{
// Where this system's jackd keeps its registry, sockets and semaphores (its
// tmpdir): the one folder every JACK server and client sharing it sees; the
// machine's, unless tumbra_own_shm gave the test one of its own.
constexpr const char* kJackFolder = "/dev/shm";
// How long a start waits for a name while every one is held.
constexpr auto kWaitForAName = std::chrono::seconds(40);
constexpr auto kWaitForAnswer = std::chrono::seconds(20);
constexpr int kNotRun = 127;
constexpr const char* kHeld = "held by another process";
constexpr const char* kNoJackd = "jackd could not be run";
std::atomic<int> g_serial { 0 };

// Starts ARGV[0] with the standard output and error on OUTPUT (when given)
// and the file KEEP left open across the start (when given).
pid_t spawn(const char* const* argv, int output = -1, int keep = -1)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(kNotRun);
        if (output >= 0)
        {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        if (keep >= 0)
            fcntl(keep, F_SETFD, 0);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(kNotRun);
    }
    return pid;
}

bool waitFor(pid_t pid, std::chrono::milliseconds limit, int* status)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (waitpid(pid, status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A server asked to stop signs off from the registry; only one that will
// not stop is killed.
void stop(pid_t pid)
{
    const JackClientLock clients;
    int status = 0;
    kill(pid, SIGTERM);
    if (!waitFor(pid, std::chrono::seconds(10), &status))
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// The name's lock, held (the file stays open) or -1 when another process
// holds it.
int lockName(const std::string& name, std::string& reason)
{
    const std::string path = JackServer::lockPathOf(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        reason = "its lock file " + path + " cannot be opened (errno " + std::to_string(errno) + ")";
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        reason = kHeld;
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the process PID listens on the server socket of the name: only
// then is the server that answers under it ours, and not one that another
// process started without the lock (the jackd we started then gives up).
bool listensAs(pid_t pid, const std::string& name)
{
    const std::string path
        = std::string(kJackFolder) + "/jack_" + name + "_" + std::to_string(getuid()) + "_0";
    std::vector<std::string> sockets;
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, socketPath;
        if (fields >> number >> references >> protocol >> flags >> type >> state >> inode >> socketPath
            && socketPath == path)
            sockets.push_back("socket:[" + inode + "]");
    }
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(folder.c_str());
    bool found = false;
    while (fds != nullptr && !found)
    {
        const dirent* entry = readdir(fds);
        if (entry == nullptr)
            break;
        char target[64] = {};
        const auto length = readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        for (const auto& socket : sockets)
            found = found || (length > 0 && socket == std::string(target, (size_t) length));
    }
    if (fds != nullptr)
        closedir(fds);
    return found;
}

void quietly(const char*) {}

// Waits for the server to answer a client, opening one under the clients'
// lock every tenth of a second while the server process runs.
bool answers(const std::string& name, pid_t pid, bool& ended, int& ending)
{
    const auto end = std::chrono::steady_clock::now() + kWaitForAnswer;
    const std::string client = "wait-" + std::to_string(getpid());
    // A server that is not there yet is no news.
    jack_set_error_function(quietly);
    jack_set_info_function(quietly);
    while (std::chrono::steady_clock::now() < end)
    {
        if (waitpid(pid, &ending, WNOHANG) == pid)
        {
            ended = true;
            return false;
        }
        {
            const JackClientLock clients;
            jack_status_t status {};
            if (jack_client_t* opened = jack_client_open(
                    client.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status, name.c_str()))
            {
                jack_client_close(opened);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// What jackd said beyond its banner, on one line.
std::string saidBy(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    std::string said;
    while (std::getline(lines, line))
    {
        bool isBanner = line.empty();
        for (const char* banner : { "jackdmp", "Copyright", "This is free software", "under certain conditions" })
            isBanner = isBanner || line.rfind(banner, 0) == 0;
        if (!isBanner)
            said += (said.empty() ? "" : " / ") + line;
    }
    return said.size() > 300 ? said.substr(0, 300) + "…" : said;
}

// Reads FD to its end, passing what comes on to FORWARD when given.
std::string readAll(int fd, int forward = -1)
{
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    {
        if (got <= 0)
            continue;
        if (forward < 0)
            text.append(buffer, (size_t) got);
        else if (write(forward, buffer, (size_t) got) < 0)
            break;
    }
    return text;
}
} // namespace

JackClientLock::JackClientLock()
    : m_fd(open(JackServer::lockPathOf("tumbra-jack-clients").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
{
    while (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
}

JackClientLock::~JackClientLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::string JackServer::poolName(int index)
{
    return "tumbra-jack-" + std::to_string(index);
}

std::string JackServer::lockPathOf(const std::string& name)
{
    return std::string(kJackFolder) + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

// A server killed before it could sign off (a test that timed out) leaves
// its registry entry behind, and JACK frees such an entry only when a server
// of the same name starts: with a pool of eight names every entry left
// behind is taken back by a later start.
JackServer::JackServer(int rate, int period, int first)
{
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    const std::string r = std::to_string(rate);
    const std::string p = std::to_string(period);
    if (first < 0)
        first = static_cast<int>((getpid() + g_serial++) % kPoolSize);
    const auto end = std::chrono::steady_clock::now() + kWaitForAName;
    std::string reasons;
    int held = 0;
    while (!m_bRunning)
    {
        reasons.clear();
        held = 0;
        bool runnable = true;
        for (int tried = 0; tried < kPoolSize && !m_bRunning && runnable; ++tried)
        {
            const std::string name = poolName((first + tried) % kPoolSize);
            std::string reason;
            const int lock = lockName(name, reason);
            if (lock >= 0 && startAs(name, lock, r, p, reason))
                break;
            if (lock >= 0)
                close(lock);
            runnable = reason != kNoJackd;
            held += reason == kHeld ? 1 : 0;
            reasons += (reasons.empty() ? "" : "; ") + name + ": " + reason;
        }
        if (m_bRunning || !runnable || std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (m_bRunning)
        setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    else if (held == kPoolSize)
        m_failure = "no JACK server could be started: other processes held all " + std::to_string(kPoolSize)
            + " names of the pool for " + std::to_string(kWaitForAName.count()) + " s";
    else
        m_failure = "no JACK server could be started (" + reasons + ")";
    // Another suite's servers or the user's own then share the registry.
    if (!m_bRunning && std::getenv("TUMBRA_OWN_SHM") == nullptr)
        m_failure += "; this process shares the machine's /dev/shm with every other JACK server: start it "
                     "through tumbra_own_shm";
}

bool JackServer::startAs(const std::string& name, int lock, const std::string& rate, const std::string& period,
                         std::string& reason)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
    {
        reason = "no pipe for jackd's output";
        return false;
    }
    const char* server[] = { "jackd", "-n", name.c_str(), "-d", "dummy", "-r", rate.c_str(), "-p", period.c_str(),
                             nullptr };
    const pid_t pid = spawn(server, output[1], lock);
    close(output[1]);
    if (pid <= 0)
    {
        close(output[0]);
        reason = kNoJackd;
        return false;
    }
    bool ended = false;
    int status = 0;
    const bool answered = answers(name, pid, ended, status);
    const bool ours = answered && listensAs(pid, name);
    if (ours)
    {
        m_name = name;
        m_pid = pid;
        m_lock = lock;
        m_bRunning = true;
        // The server's chatter goes on to the standard error for as long as
        // it runs; the pipe ends with it.
        m_output = std::thread([fd = output[0]] {
            readAll(fd, STDERR_FILENO);
            close(fd);
        });
        return true;
    }
    if (!ended)
        stop(pid);
    const std::string said = saidBy(readAll(output[0]));
    close(output[0]);
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == kNotRun)
        reason = kNoJackd;
    else if (answered)
        reason = "another server, started without the lock, answers under the name";
    else if (ended)
        reason = "jackd ended at its start" + (said.empty() ? std::string() : ": " + said);
    else
        reason = "jackd did not answer within " + std::to_string(kWaitForAnswer.count()) + " s"
            + (said.empty() ? std::string() : ": " + said);
    return false;
}

bool JackServer::stillRuns()
{
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid)
        m_pid = -1;
    return m_pid > 0;
}

JackServer::~JackServer()
{
    if (m_pid > 0)
        stop(m_pid);
    if (m_output.joinable())
        m_output.join();
    if (m_lock >= 0)
        close(m_lock);
}
} // namespace tumbra::test
