#include "tests/support/LocalHttpServer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tumbra::test
{
namespace
{
int bindLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    const int on = 1;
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

bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

const char* reasonPhrase(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}
} // namespace

LocalHttpServer::LocalHttpServer()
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
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::route(const std::string& path, Response response)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_routes[path] = std::move(response);
    m_extraHeaders.erase(path);
}

void LocalHttpServer::route(const std::string& path, Response response, std::string extraHeaders)
{
    route(path, std::move(response));
    const std::lock_guard<std::mutex> guard(m_lock);
    m_extraHeaders[path] = std::move(extraHeaders);
}

std::vector<std::string> LocalHttpServer::requests() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void LocalHttpServer::stop()
{
    if (m_stopping.exchange(true))
        return;
    ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    ::close(m_listener);

    std::vector<std::thread> clients;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (const int fd : m_clientSockets)
            ::shutdown(fd, SHUT_RDWR);
        clients.swap(m_clients);
    }
    for (auto& client : clients)
        client.join();
}

int LocalHttpServer::unusedPort()
{
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

void LocalHttpServer::acceptLoop()
{
    while (!m_stopping)
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const std::lock_guard<std::mutex> guard(m_lock);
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
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536)
    {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
    }

    // "GET /path?query HTTP/1.1"
    const auto firstSpace = request.find(' ');
    const auto secondSpace = request.find(' ', firstSpace + 1);
    std::string target = firstSpace == std::string::npos || secondSpace == std::string::npos
                             ? std::string()
                             : request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const bool headOnly = request.rfind("HEAD ", 0) == 0;

    Response response;
    std::string extraHeaders;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_requests.push_back(target);
        const auto found = m_routes.find(target.substr(0, target.find('?')));
        if (found != m_routes.end())
        {
            response = found->second;
            extraHeaders = m_extraHeaders[found->first];
        }
        else
            response = Response{404, "text/plain", "not found", 0, -1};
    }

    const long long length = response.contentLength >= 0 ? response.contentLength
                                                         : static_cast<long long>(response.body.size());
    const std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status)
                             + "\r\nContent-Type: " + response.contentType
                             + (response.contentLength == kNoContentLength
                                    ? std::string()
                                    : "\r\nContent-Length: " + std::to_string(length))
                             + "\r\n" + extraHeaders + "Connection: close\r\n\r\n";
    bool open = sendAll(client, head.data(), head.size());

    if (open && !headOnly)
    {
        if (response.bytesPerSecond == 0)
        {
            sendAll(client, response.body.data(), response.body.size());
        }
        else
        {
            // Small chunks ten times a second keep the pace even and let stop() end it quickly.
            const std::size_t chunk = std::max<std::size_t>(1, response.bytesPerSecond / 10);
            for (std::size_t offset = 0; open && offset < response.body.size() && !m_stopping; offset += chunk)
            {
                const std::size_t size = std::min(chunk, response.body.size() - offset);
                open = sendAll(client, response.body.data() + offset, size);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }

    ::shutdown(client, SHUT_WR);
    // Let the client read to the end before the socket goes away, but do not
    // wait for ever on one that keeps the connection open.
    timeval patience{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    while (::recv(client, buffer, sizeof buffer, 0) > 0)
    {
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    for (auto& fd : m_clientSockets)
        if (fd == client)
            fd = -1;
    ::close(client);
}
} // namespace tumbra::test
