#pragma once

#include <string>
#include <thread>

#include <sys/types.h>

namespace tumbra::test
{
// A dummy JACK server of its own for one test process: started under a name
// that no other process on the machine holds, made the default server of
// this process, and stopped by its process id. It also dies with the
// process that started it, so a crashed test leaves no server behind.
//
// JACK keeps the servers that share a /dev/shm in one registry of eight
// entries. The tests run through tumbra_own_shm, each on a /dev/shm of its
// own, so no server of the machine's can fill their registry; where that
// could not be done they share the machine's. Either way the names come
// from a pool of eight, each held through a lock file that the server
// process keeps open too: a name is free again only once its server has
// ended. While every name is held, the start waits for one.
class JackServer
{
public:
    static constexpr int kPoolSize = 8;

    // FIRST is the pool's first name to try (the tests of this class pick
    // it); by default it differs from process to process.
    JackServer(int rate, int period, int first = -1);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // True once the server answers clients.
    bool isRunning() const noexcept { return m_bRunning; }
    // False once the server that ran has ended (killed, crashed).
    bool stillRuns();
    const std::string& name() const noexcept { return m_name; }
    // Why no server runs, in plain words for a failure message.
    const std::string& failure() const noexcept { return m_failure; }

    static std::string poolName(int index);
    // The lock file of a pool name, beside JACK's own files.
    static std::string lockPathOf(const std::string& name);

private:
    bool startAs(const std::string& name, int lock, const std::string& rate, const std::string& period,
                 std::string& reason);

    std::string m_name;
    std::string m_failure;
    pid_t m_pid = -1;
    int m_lock = -1;
    bool m_bRunning = false;
    // Passes the server's own chatter on to this process's standard error.
    std::thread m_output;
};

// JACK's servers share one registry of memory segments, and a client that
// opens on one server while another opens on a second can fail (measured:
// two loops of opens on two servers, 1 in 15 failed). The tests open and
// close their JACK clients one at a time across the machine, each under
// this lock, so that a failed open is a finding.
class JackClientLock
{
public:
    JackClientLock();
    ~JackClientLock();
    JackClientLock(const JackClientLock&) = delete;
    JackClientLock& operator=(const JackClientLock&) = delete;

private:
    int m_fd = -1;
};
} // namespace tumbra::test
