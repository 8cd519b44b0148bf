#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tumbra::test
{
// A small HTTP/1.1 server on 127.0.0.1 for tests that fetch feeds, searches
// and downloads, plain or over TLS. Each connection is answered on its own
// thread and closed after one response; unknown paths get 404.
class LocalHttpServer
{
public:
    // One request as it arrived: header lines in their order, the body read
    // by its Content-Length.
    struct Request
    {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The path without the query.
        std::string path() const { return target.substr(0, target.find('?')); }
        // The first header of that name (compared without regard to case),
        // empty when there is none.
        std::string header(const std::string& name) const;
    };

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
        // Further header lines, such as a Location.
        std::vector<std::pair<std::string, std::string>> headers = {};
        // How long the server holds the request before it answers (stop()
        // ends the wait).
        int holdMs = 0;
    };

    using Handler = std::function<Response(const Request&)>;

    // A certificate and its key (PEM files) to serve https with.
    struct Tls
    {
        std::string certificateFile;
        std::string keyFile;
    };

    static constexpr long long kNoContentLength = -2;

    LocalHttpServer();
    explicit LocalHttpServer(const Tls& tls);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const noexcept { return m_port; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by the path
    // (which starts with '/').
    std::string url(const std::string& path) const;

    // Answers requests for the path (query ignored) with the response.
    void route(const std::string& path, Response response);
    // Answers every request no route matches through the handler, on the
    // connection's thread.
    void handleOthers(Handler handler);

    // The request targets seen so far, in arrival order (query included).
    std::vector<std::string> requests() const;
    // The whole requests seen so far, in arrival order.
    std::vector<Request> receivedRequests() const;

    // Ends every connection and the listening socket; called by the destructor.
    void stop();

    // A loopback port with nothing listening on it (connections are refused).
    static int unusedPort();

private:
    struct TlsContext;

    void start();
    void acceptLoop();
    void serve(int client);

    std::shared_ptr<TlsContext> m_tls;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_lock;
    std::map<std::string, Response> m_routes;
    Handler m_others;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_clients;
    std::vector<int> m_clientSockets;
};
} // namespace tumbra::test
