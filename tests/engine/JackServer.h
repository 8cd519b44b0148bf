#pragma once

#include <string>

#include <sys/types.h>

namespace tumbra::test
{
// A dummy JACK server of its own for one test process: started under a name
// no running server holds, made the default server of this process, and
// stopped by its process id. It also dies with the process that started it,
// so a crashed test leaves no server behind.
class JackServer
{
public:
    JackServer(int rate, int period);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // True once the server answers clients.
    bool isRunning() const noexcept { return m_bRunning; }
    const std::string& name() const noexcept { return m_name; }

private:
    std::string m_name;
    pid_t m_pid = -1;
    bool m_bRunning = false;
};
} // namespace tumbra::test
