#include "JackServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tumbra::test
{
namespace
{
constexpr int kPoolSize = 8;
std::atomic<int> g_serial { 0 };

pid_t spawn(const char* const* argv)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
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

// Clients that open at the same moment on two servers can fail on the
// servers' shared registry; a fresh attempt then succeeds. The server must
// still be ours when it answers: a jackd that found its name taken exits,
// and the answer then came from someone else's server.
bool answers(const std::string& name, pid_t pid, bool& ended)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            ended = true;
            return false;
        }
        const std::string client = "wait-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const char* wait[] = { "jack_wait", "-s", name.c_str(), "-n", client.c_str(), "-w", "-t", "3", nullptr };
        const pid_t waiter = spawn(wait);
        const bool answered = waiter > 0 && waitFor(waiter, std::chrono::seconds(4), &status) && WIFEXITED(status)
            && WEXITSTATUS(status) == 0;
        if (waiter > 0 && !answered && waitpid(waiter, &status, WNOHANG) == 0)
        {
            kill(waiter, SIGKILL);
            waitpid(waiter, &status, 0);
        }
        if (answered)
        {
            ended = waitpid(pid, &status, WNOHANG) == pid;
            return !ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 50 * attempt));
    }
    return false;
}

// A server asked to stop signs off from the registry; only one that will
// not stop is killed.
void stop(pid_t pid)
{
    int status = 0;
    kill(pid, SIGTERM);
    if (!waitFor(pid, std::chrono::seconds(10), &status))
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}
} // namespace

// JACK keeps its servers in a registry of eight entries. A server killed
// before it could sign off (a test that timed out, a stop that took too
// long) leaves its entry behind, and JACK frees such an entry only when a
// server of the same name starts. Names come from a pool of eight, so every
// entry left behind is taken back by a later start; a name a running server
// holds makes that jackd give up at once, and the next name is tried.
JackServer::JackServer(int rate, int period)
{
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    const std::string r = std::to_string(rate);
    const std::string p = std::to_string(period);
    const int first = static_cast<int>((getpid() + g_serial++) % kPoolSize);
    for (int tried = 0; tried < kPoolSize && !m_bRunning; ++tried)
    {
        m_name = "tumbra-jack-" + std::to_string((first + tried) % kPoolSize);
        const char* server[] = { "jackd", "-n", m_name.c_str(), "-d", "dummy", "-r", r.c_str(), "-p", p.c_str(), nullptr };
        m_pid = spawn(server);
        if (m_pid <= 0)
            return;
        bool ended = false;
        m_bRunning = answers(m_name, m_pid, ended);
        if (!m_bRunning && !ended)
            stop(m_pid);
    }
    if (m_bRunning)
        setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    else
        m_pid = -1;
}

JackServer::~JackServer()
{
    if (m_pid > 0)
        stop(m_pid);
}
} // namespace tumbra::test
