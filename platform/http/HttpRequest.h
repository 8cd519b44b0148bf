#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::http
{
enum class Method
{
    get,
    post
};

// How long a request may take and how much it may bring: the same for every
// request to the product's services, so none can hang a program or fill
// its memory.
struct Limits
{
    long connectTimeoutMs = 15000;
    // The whole request, redirects included.
    long totalTimeoutMs = 60000;
    // A longer answer counts as none.
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    // Less than a byte a second for this long, waiting for the answer or
    // within it, ends the request as timed out; 0 sets no such limit. For
    // transfers too long for one total time.
    long stallTimeoutMs = 0;
};

struct Request
{
    Method method = Method::get;
    // An absolute http or https address; any other scheme is refused.
    std::string url;
    // Extra header lines, sent in this order right after the Host line;
    // nothing else is added but the body's length and type.
    std::vector<std::pair<std::string, std::string>> headers;
    // The body of a POST, sent as it stands, with this content type.
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";

    int maxRedirects = 5;
    // A request that carries a credential keeps it to the server it was
    // meant for: a redirect to another scheme, host or port ends it.
    bool stayOnOrigin = false;

    // Every address, the first and each redirect, must be https: a request
    // whose answer is trusted on the word of a secure service, or which
    // carries a credential, never goes out in the clear.
    bool httpsOnly = false;

    Limits limits;

    // A PEM file of certificates trusted in addition to the system's.
    std::string extraCaFile;

    // Asked repeatedly while the transfer runs (at least about once a
    // second); true ends it.
    std::function<bool()> shouldAbort;

    // When set, the body of a 2xx answer goes to it piece by piece, as it
    // arrives, instead of into Response::body; declaredLength is the
    // answer's Content-Length, -1 when it has none. Returning false ends the
    // transfer as aborted. Other answers' bodies are kept as usual.
    std::function<bool(const char* data, std::size_t size, long long declaredLength)> bodySink;
};

enum class Outcome
{
    answered,          // a complete answer arrived (any HTTP status)
    refused,           // no connection could be made
    timedOut,
    tooLarge,
    aborted,
    redirectRefused,   // too many, to no http(s) address, off the origin where it must stay, or
                       // to plain http where https is required
    insecure,          // https is required and the address is not https: nothing was sent
    failed             // anything else (bad address, TLS failure, cut short)
};

struct Response
{
    Outcome outcome = Outcome::failed;
    // True once a server answered on the connection: an HTTP status line
    // arrived, whatever followed.
    bool connected = false;
    long status = 0;
    std::string body;
    // The address that gave the final answer.
    std::string finalUrl;

    bool ok() const noexcept { return outcome == Outcome::answered; }
};

// Sends the request on the calling thread and blocks until the answer is read
// whole, the request fails, or shouldAbort says so. Redirects (301, 302, 303,
// 307, 308) are followed up to maxRedirects times with the same method,
// headers and body. Safe to call from several threads at once.
Response perform(const Request& request);
} // namespace platform::http
