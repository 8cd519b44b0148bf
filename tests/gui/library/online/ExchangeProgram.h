/*
 * Runs a program as a child process and reads its standard output through a pipe. The constructor
 * spawns the child, value() collects output until the wanted line is there, and stop(), which the
 * destructor also calls, ends and reaps it. After a start that fails m_pid is -1, so value() finds
 * nothing and stop() returns -1.
 */
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tumbra::test
{
// The stand-in service as its own program, stopped with SIGTERM.
class ExchangeProgram
{
public:
    ExchangeProgram(const std::string& program, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        // The pointers lead into the strings themselves, so arguments must stay unchanged from
        // here until the spawn.
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The child has its own copy of the write end. If this one stayed open, read() would not
        // report end of file once the child has exited.
        close(out[1]);
        m_output = out[0];
    }
    ~ExchangeProgram()
    {
        stop();
        if (m_output >= 0)
            close(m_output);
    }

    // The value of the first output line that starts with the key (bounded wait).
    std::string value(const std::string& key)
    {
        for (int waited = 0; waited < 10000; waited += 50)
        {
            std::size_t start = 0;
            // Only lines whose newline has arrived are looked at. For the key "port", the line
            // "port 8080" ends at 9, so four characters are taken from offset 5; "secure-port
            // 8443" does not match, since the comparison begins at the line's start.
            for (auto end = m_text.find('\n'); end != std::string::npos; start = end + 1, end = m_text.find('\n', start))
                if (m_text.compare(start, key.size() + 1, key + " ") == 0)
                    return m_text.substr(start + key.size() + 1, end - start - key.size() - 1);
            pollfd ready{m_output, POLLIN, 0};
            if (poll(&ready, 1, 50) > 0)
            {
                char buffer[256];
                const auto got = read(m_output, buffer, sizeof buffer);
                if (got <= 0)
                    return {};
                m_text.append(buffer, static_cast<std::size_t>(got));
            }
        }
        return {};
    }

    // The exit status after SIGTERM; -1 when it had to be killed.
    int stop()
    {
        // kill() with a pid of -1 would signal every process it may reach, so a failed start or a
        // second stop() has to end here.
        if (m_pid <= 0)
            return -1;
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int waited = 0; waited < 5000; waited += 10)
        {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    // Output read so far, kept between calls so that keys can be asked for in an order other than
    // the printed one.
    std::string m_text;
};
} // namespace tumbra::test
