/*
 * Answers HTTP requests on a loopback port, over plain TCP or TLS, for as long as the server
 * object lives. One thread accepts connections and gives each its own thread, which reads a
 * request, logs it, picks a route, the handler or a 404, sends the answer and closes. Routes,
 * handler, log, client threads and their sockets are shared between threads and guarded by one
 * mutex. The atomic stop flag is read without it, in the waiting and sending loops, so that
 * stopping takes effect in the middle of an answer.
 */
#include "tests/support/LocalHttpServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>
#include <strings.h>

#include <arpa/inet.h>
#include <csignal>
#include <pthread.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tumbra::test
{
// Owns the OpenSSL context. When the TLS constructor throws, the server's destructor does not run,
// but this member's does, so the context is still freed.
struct LocalHttpServer::TlsContext
{
    SSL_CTX* context = nullptr;
    ~TlsContext()
    {
        if (context != nullptr)
            SSL_CTX_free(context);
    }
};

namespace
{
// Checked before each read, so a head may pass it by up to one buffer.
constexpr std::size_t kMaxHeadBytes = 65536;
constexpr std::size_t kMaxBodyBytes = 32u * 1024u * 1024u;

// Port 0 lets the kernel pick a free port, and getsockname then reads back which one it was. The
// caller owns the returned descriptor; on failure it is closed here before the throw.
int bindLoopback(int& port, bool reuseAddress = true)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    const int on = 1;
    if (reuseAddress)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// One accepted connection, plain or TLS.
class Connection
{
public:
    // Runs the TLS handshake on the calling thread. A failure is kept in a flag, not thrown,
    // because an exception leaving a connection's thread would end the process; serve() asks
    // failed() before it reads, logs or sends. The descriptor is only borrowed, and serve() closes
    // it.
    Connection(int fd, SSL_CTX* tls) : m_fd(fd)
    {
        if (tls == nullptr)
            return;
        m_ssl = SSL_new(tls);
        if (m_ssl == nullptr || SSL_set_fd(m_ssl, fd) != 1 || SSL_accept(m_ssl) != 1)
            m_failed = true;
    }
    ~Connection()
    {
        if (m_ssl != nullptr)
        {
            // The closing message belongs only to a session whose handshake succeeded.
            if (!m_failed)
                SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool failed() const noexcept { return m_failed; }

    // Zero or less means no more data, whether the peer closed, an error occurred or the receive
    // timeout ran out. The TLS branch folds these into -1.
    long receive(char* buffer, std::size_t size)
    {
        if (m_ssl == nullptr)
            return static_cast<long>(::recv(m_fd, buffer, size, 0));
        const int got = SSL_read(m_ssl, buffer, static_cast<int>(size));
        return got > 0 ? got : -1;
    }

    // One call may take only part of the data, so the loop moves on by what was sent. TLS writes
    // are capped at 1 MiB each because SSL_write takes an int length; a 20 MiB body needs at least
    // 20 of them.
    bool sendAll(const char* data, std::size_t size)
    {
        while (size > 0)
        {
            const long sent = m_ssl == nullptr
                                  ? static_cast<long>(::send(m_fd, data, size, MSG_NOSIGNAL))
                                  : SSL_write(m_ssl, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
            if (sent <= 0)
                return false;
            data += sent;
            size -= static_cast<std::size_t>(sent);
        }
        return true;
    }

private:
    int m_fd;
    SSL* m_ssl = nullptr;
    bool m_failed = false;
};

const char* reasonPhrase(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Strips spaces and tabs at both ends: for "  a b " first is 2 and the last kept index is 4,
// giving 3 characters, "a b".
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits "METHOD target HTTP/1.1" and the header lines of a request head.
LocalHttpServer::Request parseHead(const std::string& head)
{
    LocalHttpServer::Request request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const auto firstSpace = first.find(' ');
    const auto secondSpace = first.find(' ', firstSpace + 1);
    // For "GET /feed.xml?lang=en HTTP/1.1" the spaces are at 3 and 21, so the target is the 17
    // characters from index 4. With fewer than two spaces, method and target stay empty.
    if (firstSpace != std::string::npos && secondSpace != std::string::npos)
    {
        request.method = first.substr(0, firstSpace);
        request.target = first.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    }
    while (lineEnd != std::string::npos)
    {
        const auto start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const auto colon = line.find(':');
        if (line.empty() || colon == std::string::npos)
            continue;
        request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
    }
    return request;
}
} // namespace

// An absent header and one with an empty value both give an empty string.
std::string LocalHttpServer::Request::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

LocalHttpServer::LocalHttpServer()
{
    // Called from the constructor body, when the members the accept thread uses have been built.
    start();
}

LocalHttpServer::LocalHttpServer(const Tls& tls) : m_tls(std::make_shared<TlsContext>())
{
    // The certificate and key are loaded before the port opens, so a bad file throws with no
    // socket or thread to clean up.
    m_tls->context = SSL_CTX_new(TLS_server_method());
    if (m_tls->context == nullptr
        || SSL_CTX_use_certificate_chain_file(m_tls->context, tls.certificateFile.c_str()) != 1
        || SSL_CTX_use_PrivateKey_file(m_tls->context, tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("TLS set-up failed");
    start();
}

void LocalHttpServer::start()
{
    m_listener = bindLoopback(m_port);
    if (::listen(m_listener, 16) != 0)
    {
        ::close(m_listener);
        throw std::runtime_error("listen failed");
    }
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

std::string LocalHttpServer::url(const std::string& path) const
{
    return (m_tls != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

void LocalHttpServer::route(const std::string& path, Response response)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_routes[path] = std::move(response);
}

void LocalHttpServer::handleOthers(Handler handler)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_others = std::move(handler);
}

// A request is logged before its answer is sent, so a client that has its answer will find its
// request here.
std::vector<std::string> LocalHttpServer::requests() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> targets;
    for (const auto& request : m_requests)
        targets.push_back(request.target);
    return targets;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::receivedRequests() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void LocalHttpServer::stop()
{
    // Later calls, such as the destructor's after an explicit stop(), return at once without
    // waiting for the first. A handler must not call this, as it would join the thread it runs on.
    if (m_stopping.exchange(true))
        return;
    ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    ::close(m_listener);

    // With the accept thread joined, no client can be added any more. The threads are swapped out
    // and joined without the lock, because each takes it once more before it ends; joining under
    // it would deadlock.
    std::vector<std::thread> clients;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (const int fd : m_clientSockets)
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
        clients.swap(m_clients);
    }
    for (auto& client : clients)
        client.join();
}

int LocalHttpServer::unusedPort()
{
    // The port stays bound, never listening, for the rest of the process:
    // connections to it are refused, and no server of a test running beside
    // this one can be handed it in the meantime (a port closed at once
    // could be, and the "refused" peer would then answer). Without address
    // reuse nobody else can bind it either.
    int port = 0;
    const int fd = bindLoopback(port, false);
    static std::mutex lock;
    static std::vector<int> reserved;
    const std::lock_guard<std::mutex> guard(lock);
    reserved.push_back(fd);
    return port;
}

void LocalHttpServer::acceptLoop()
{
    while (!m_stopping)
    {
        // The 50 ms limit makes the loop look at the stop flag even when nobody connects.
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const std::lock_guard<std::mutex> guard(m_lock);
        // Checked again under the lock, so that a connection accepted while stop() begins is
        // closed instead of getting a thread.
        if (m_stopping)
        {
            ::close(client);
            break;
        }
        m_clientSockets.push_back(client);
        m_clients.emplace_back([this, client] { serve(client); });
    }
}

void LocalHttpServer::serve(int client)
{
    // The TLS library writes without MSG_NOSIGNAL: a client that hangs up
    // early must give this thread EPIPE, not end the test process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    // A client that stops talking must not keep this thread for ever.
    timeval patience{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);

    {
        // The enclosing block destroys the connection before the write side is shut down below,
        // since the TLS closing message still has to go out through it.
        Connection connection(client, m_tls != nullptr ? m_tls->context : nullptr);
        std::string received;
        char buffer[16384];
        std::size_t headEnd = std::string::npos;
        while (!connection.failed() && (headEnd = received.find("\r\n\r\n")) == std::string::npos
               && received.size() < kMaxHeadBytes)
        {
            const long got = connection.receive(buffer, sizeof buffer);
            if (got <= 0)
                break;
            received.append(buffer, static_cast<std::size_t>(got));
        }

        Request request = parseHead(received.substr(0, headEnd));
        if (headEnd != std::string::npos)
        {
            // A missing or unreadable Content-Length counts as 0 and leaves the body empty. Body
            // bytes that came along with the head are kept, and whatever exceeds the length is cut
            // off; a body that ends early stays short.
            const auto declared = request.header("Content-Length");
            const std::size_t length = std::min<std::size_t>(std::strtoull(declared.c_str(), nullptr, 10), kMaxBodyBytes);
            request.body = received.substr(headEnd + 4);
            while (request.body.size() < length)
            {
                const long got = connection.receive(buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.body.append(buffer, static_cast<std::size_t>(got));
            }
            request.body.resize(std::min(request.body.size(), length));
        }
        const bool headOnly = request.method == "HEAD";

        Response response{404, "text/plain", "not found", 0, -1};
        Handler handler;
        {
            // The response and handler are copied under the lock, so route() may replace them
            // meanwhile. The handler runs after its release: it may take long, or call members of
            // this server that lock the same mutex.
            const std::lock_guard<std::mutex> guard(m_lock);
            if (!connection.failed() && headEnd != std::string::npos)
                m_requests.push_back(request);
            const auto found = m_routes.find(request.path());
            if (found != m_routes.end())
                response = found->second;
            else if (m_others)
                handler = m_others;
        }
        if (handler && !connection.failed())
            response = handler(request);

        // Waits in 10 ms steps to notice stop(); a hold of 25 takes three steps, about 30 ms.
        for (int waited = 0; waited < response.holdMs && !m_stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        // A body of 5 bytes with contentLength 10 is announced as 10. Both -1 and kNoContentLength
        // give the real size here, but the latter leaves the header out below.
        const long long length = response.contentLength >= 0 ? response.contentLength
                                                             : static_cast<long long>(response.body.size());
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status)
                           + "\r\nContent-Type: " + response.contentType;
        if (response.contentLength != kNoContentLength)
            head += "\r\nContent-Length: " + std::to_string(length);
        for (const auto& [name, value] : response.headers)
            head += "\r\n" + name + ": " + value;
        head += "\r\nConnection: close\r\n\r\n";
        bool open = !connection.failed() && !m_stopping && connection.sendAll(head.data(), head.size());

        // HEAD gets the same header lines, length included, without the body.
        if (open && !headOnly)
        {
            if (response.bytesPerSecond == 0)
            {
                connection.sendAll(response.body.data(), response.body.size());
            }
            else
            {
                // Small chunks ten times a second keep the pace even and let stop() end it quickly.
                const std::size_t chunk = std::max<std::size_t>(1, response.bytesPerSecond / 10);
                // At 10000 bytes a second each chunk is 1000 bytes; rates below 10 still send one
                // byte a time.
                for (std::size_t offset = 0; open && offset < response.body.size() && !m_stopping; offset += chunk)
                {
                    const std::size_t size = std::min(chunk, response.body.size() - offset);
                    open = connection.sendAll(response.body.data() + offset, size);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
        }
    }

    ::shutdown(client, SHUT_WR);
    // Let the client read to the end before the socket goes away, but do not
    // wait for ever on one that keeps the connection open.
    timeval linger{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &linger, sizeof linger);
    // Closing with unread input could reset the connection and cost the client the end of its
    // answer.
    char drain[4096];
    while (::recv(client, drain, sizeof drain, 0) > 0)
    {
    }
    // The entry is cleared and the descriptor closed under one lock. Otherwise stop() could shut
    // down an unrelated socket that had been given the same number.
    const std::lock_guard<std::mutex> guard(m_lock);
    for (auto& fd : m_clientSockets)
        if (fd == client)
            fd = -1;
    ::close(client);
}
} // namespace tumbra::test
