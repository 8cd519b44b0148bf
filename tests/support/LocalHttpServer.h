#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tumbra::test
{
// A small HTTP/1.1 server on 127.0.0.1 for tests that fetch feeds, searches
// and downloads. Each connection is answered on its own thread and closed
// after one response; unknown paths get 404.
class LocalHttpServer
{
public:
    struct Response
    {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
        // 0 sends at once; otherwise the body trickles out at about this rate,
        // so a client can be cancelled in the middle of a download.
        std::size_t bytesPerSecond = 0;
        // Claimed length when it differs from the body (a cut-short answer);
        // kNoContentLength sends none, so only the closed connection ends it.
        long long contentLength = -1;
    };

    static constexpr long long kNoContentLength = -2;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const noexcept { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path (which starts with '/').
    std::string url(const std::string& path) const;

    // Answers requests for the path (query ignored) with the response.
    void route(const std::string& path, Response response);
    // The same with more header lines, each ended by CR LF ("Location: …\r\n").
    void route(const std::string& path, Response response, std::string extraHeaders);

    // The request targets seen so far, in arrival order (query included).
    std::vector<std::string> requests() const;

    // Ends every connection and the listening socket; called by the destructor.
    void stop();

    // A loopback port with nothing listening on it (connections are refused).
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_lock;
    std::map<std::string, Response> m_routes;
    std::map<std::string, std::string> m_extraHeaders;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_clients;
    std::vector<int> m_clientSockets;
};
} // namespace tumbra::test
