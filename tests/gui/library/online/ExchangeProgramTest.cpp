#include "gui/library/online/TUEncryption.h"
#include "tests/gui/library/online/OnlineTestSupport.h"

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using namespace tumbra::test;

// The stand-in service as its own program, stopped with SIGTERM.
class ExchangeProgram
{
public:
    explicit ExchangeProgram(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), TUMBRA_EXCHANGE_SERVICE);
        std::vector<char*> argv;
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
    std::string m_text;
};

TEST(ExchangeServiceProgram, ServesTheSeedAndAccountsLogsAndStopsOnTerm)
{
    TempFolder folder;
    writeFile(folder.child("items.xml"), "<items><Item ID='s1' Name='Seeded'/><Item ID='s2'/></items>");
    const auto logFile = folder.child("requests.log");
    ExchangeProgram program({"--seed", folder.child("items.xml").getFullPathName().toStdString(), "--account",
                             "bob:pass:word", "--log", logFile.getFullPathName().toStdString()});
    const auto port = program.value("port");
    const auto securePort = program.value("secure-port");
    const auto caFile = program.value("ca-file");
    ASSERT_FALSE(port.empty());
    ASSERT_FALSE(securePort.empty());

    ScopedEnvironment address(TUOnLineRequest::kAddressVariable, "http://127.0.0.1:" + port);
    ScopedEnvironment secure(TUOnLineRequest::kSecureAddressVariable, "https://127.0.0.1:" + securePort);
    ScopedEnvironment trust(TUOnLineRequest::kCaFileVariable, caFile);
    ScopedEnvironment noProxy("no_proxy", std::string("127.0.0.1"));
    {
        RecordingListener listener;
        CTUOnLine client(0);
        client.AddListener(&listener);
        client.Search("seed", juce::Uuid(), "all", 100, Tumbra::SearchTargetAny, Tumbra::SearchOrderPopular);
        const auto events = listener.waitFor(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].library->getNumChildElements(), 2);
    }
    const std::unique_ptr<juce::XmlElement> answer(
        CTUOnLineUserValidation::accountValidation("bob", CTUEncryption::HashPassword("pass:word")));
    EXPECT_EQ(CTUTumbraNetAPIParser(answer.get()).authStatus(), 202);

    EXPECT_TRUE(logFile.loadFileAsString().startsWith(
        "http GET /api/v1_0_0_0/search/index.aspx?q=seed&s=all&n=100&o=popular\n"));
    EXPECT_TRUE(logFile.loadFileAsString().contains("https GET /api/v1_0_0_0/user/index.aspx\n"));
    EXPECT_EQ(program.stop(), 0);
    EXPECT_FALSE(juce::File(juce::String(caFile)).existsAsFile());
}
} // namespace
