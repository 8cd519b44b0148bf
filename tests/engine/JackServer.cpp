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
} // namespace

JackServer::JackServer(int rate, int period, const std::string& prefix)
    : m_name(prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(g_serial++))
{
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    const std::string r = std::to_string(rate);
    const std::string p = std::to_string(period);
    const char* server[] = { "jackd", "-n", m_name.c_str(), "-d", "dummy", "-r", r.c_str(), "-p", p.c_str(), nullptr };
    m_pid = spawn(server);
    if (m_pid <= 0)
        return;

    // Clients that open at the same moment on two servers can fail on the
    // servers' shared registry; a fresh attempt then succeeds.
    for (int attempt = 0; attempt < 5 && !m_bRunning; ++attempt)
    {
        const std::string client = "wait-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const char* wait[] = { "jack_wait", "-s", m_name.c_str(), "-n", client.c_str(), "-w", "-t", "3", nullptr };
        const pid_t waiter = spawn(wait);
        int status = 0;
        m_bRunning = waiter > 0 && waitFor(waiter, std::chrono::seconds(4), &status) && WIFEXITED(status)
            && WEXITSTATUS(status) == 0;
        if (waiter > 0 && !m_bRunning && waitpid(waiter, &status, WNOHANG) == 0)
        {
            kill(waiter, SIGKILL);
            waitpid(waiter, &status, 0);
        }
        if (!m_bRunning)
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + 50 * attempt));
    }
}

JackServer::~JackServer()
{
    if (m_pid <= 0)
        return;
    int status = 0;
    kill(m_pid, SIGTERM);
    if (!waitFor(m_pid, std::chrono::seconds(3), &status))
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
}
} // namespace tumbra::test
