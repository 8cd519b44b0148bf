/*
 * Performs a GET or POST through libcurl's easy interface and blocks until there is an answer or a
 * reason to stop. perform() runs one transfer per address and follows redirects itself, so each
 * target is checked against the request's rules before anything is sent there. A Transfer carries
 * state between that loop and the callbacks curl runs during the transfer. The deadline and the
 * response span all hops, while the header list and the Transfer are made anew for each.
 */
#include "platform/http/HttpRequest.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>

namespace platform::http
{
namespace
{
// libcurl's global setup must be finished before a handle is used. call_once makes threads that
// arrive together wait for the one running it.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Compared as plain text, so both sides must come from parseUrl(), which lowers the case and fills
// in the port.
struct Origin
{
    std::string scheme, host, port;
    bool operator==(const Origin& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

struct UrlParts
{
    bool valid = false;
    Origin origin;
};

// Copies the piece and frees curl's own string. A missing piece and a failed read both come back
// empty.
std::string part(CURLU* url, CURLUPart which, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || text == nullptr)
        return {};
    std::string result(text);
    curl_free(text);
    return result;
}

// An address that cannot be parsed, has no host or has a scheme other than http or https comes
// back with valid false.
UrlParts parseUrl(const std::string& address)
{
    UrlParts parts;
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (url == nullptr || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return parts;
    parts.origin.scheme = part(url.get(), CURLUPART_SCHEME);
    parts.origin.host = part(url.get(), CURLUPART_HOST);
    // The flag supplies the scheme's usual port when the address names none, so https with no port
    // and https with port 443 count as one origin.
    parts.origin.port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    for (auto& c : parts.origin.scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : parts.origin.host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    parts.valid = (parts.origin.scheme == "http" || parts.origin.scheme == "https") && !parts.origin.host.empty();
    return parts;
}

// State of a single hop. curl holds a bare pointer to it, so it must outlive curl_easy_perform().
// received counts bytes handed to the sink too, which body.size() would miss.
struct Transfer
{
    const Request* request = nullptr;
    CURL* curl = nullptr;
    std::string body;
    std::size_t received = 0;
    bool tooLarge = false;
    bool sinkEnded = false;
};

// Returning anything but the number of bytes offered makes curl stop with a write error; the flags
// tell outcomeOf() why. With a limit of 100 and 90 received, a piece of 10 is accepted, while a
// piece of 20 ends the transfer and none of it is kept.
size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->received + bytes > transfer->request->limits.maxBodyBytes)
    {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->received += bytes;
    long status = 0;
    // The sink sees 2xx bodies only, so the page that comes with a redirect or an error never
    // mixes into the caller's stream.
    if (transfer->request->bodySink
        && curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status >= 200
        && status < 300)
    {
        curl_off_t declared = -1;
        if (curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) != CURLE_OK)
            declared = -1;
        if (!transfer->request->bodySink(data, bytes, static_cast<long long>(declared)))
        {
            transfer->sinkEnded = true;
            return 0;
        }
        return bytes;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which becomes
// Outcome::aborted.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->request->shouldAbort && transfer->request->shouldAbort() ? 1 : 0;
}

// curl calls this while setting up the TLS context, before the handshake. The file goes into the
// store that context already has, so it adds to the certificates there. A file that cannot be
// loaded fails the transfer.
CURLcode addTrustedCertificates(CURL*, void* sslContext, void* user)
{
    const auto* file = static_cast<const std::string*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    return store != nullptr && X509_STORE_load_file(store, file->c_str()) == 1 ? CURLE_OK
                                                                               : CURLE_SSL_CACERT_BADFILE;
}

// curl does not copy the list it is given, so this owner must live until the transfer is over.
struct HeaderList
{
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool add(const std::string& line)
    {
        // A failed append returns null and leaves the old list intact, so list changes only on
        // success and the destructor can still free it.
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr)
            return false;
        list = grown;
        return true;
    }
};

// Other 3xx codes, such as 304, are handed to the caller as ordinary answers.
bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Outcome outcomeOf(CURLcode code, const Transfer& transfer)
{
    switch (code)
    {
        case CURLE_OK: return Outcome::answered;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return Outcome::refused;
        case CURLE_OPERATION_TIMEDOUT: return Outcome::timedOut;
        case CURLE_ABORTED_BY_CALLBACK: return Outcome::aborted;
        case CURLE_FILESIZE_EXCEEDED: return Outcome::tooLarge;
        case CURLE_WRITE_ERROR:
            // A write error has several causes: the size limit, the sink returning false, or a
            // failure of curl's own.
            return transfer.tooLarge ? Outcome::tooLarge : transfer.sinkEnded ? Outcome::aborted : Outcome::failed;
        default: return Outcome::failed;
    }
}
} // namespace

// Response starts out as failed, so the early returns that set no outcome report that.
Response perform(const Request& request)
{
    initialiseOnce();
    Response response;

    const auto first = parseUrl(request.url);
    if (!first.valid)
        return response;
    if (request.httpsOnly && first.origin.scheme != "https")
    {
        response.outcome = Outcome::insecure;
        return response;
    }

    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (handle == nullptr)
        return response;
    CURL* curl = handle.get();

    // One deadline covers all hops: if the first takes 20000 of 60000 ms, the second gets at most
    // 40000. The steady clock keeps changes of the system time out of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.limits.totalTimeoutMs);
    std::string url = request.url;

    for (int hop = 0;; ++hop)
    {
        if (request.shouldAbort && request.shouldAbort())
        {
            response.outcome = Outcome::aborted;
            return response;
        }
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        // Zero must not reach CURLOPT_TIMEOUT_MS, where it means no limit at all.
        if (remaining <= 0)
        {
            response.outcome = Outcome::timedOut;
            return response;
        }

        // The caller's header lines in its order, right after the Host line
        // that HTTP/1.1 needs first; the ones curl would add of its own
        // accord are not wanted.
        HeaderList headers;
        bool built = true;
        for (const auto& [name, value] : request.headers)
            built = built && headers.add(name + ": " + value);
        // A name with a colon and no value tells curl to leave out its own line of that name.
        built = built && headers.add("Accept:") && headers.add("Expect:");
        if (request.method == Method::post)
            built = built && headers.add("Content-Type: " + request.contentType);
        if (!built)
            return response;

        Transfer transfer;
        transfer.request = &request;
        transfer.curl = curl;

        // Clears the previous hop's options, including its pointers to the old header list and
        // Transfer, but keeps open connections for reuse.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.httpsOnly ? "https" : "http,https");
        // The server's certificate chain and its name are always checked.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.limits.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));
        // Stops early when the server declares too large a length; collectBody() counts the bytes
        // when none is declared.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxBodyBytes));
        if (request.limits.stallTimeoutMs > 0)
        {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // curl takes whole seconds here, so the value is rounded up: 1500 ms becomes 2.
            // Rounding 1 ms down would give 0, which switches the check off.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, (request.limits.stallTimeoutMs + 999) / 1000));
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // Without this curl never calls checkAbort().
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        if (request.method == Method::post)
        {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes. curl reads the body in place, so
            // the request must stay unchanged during the transfer.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        }
        if (!request.extraCaFile.empty()
            && (curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addTrustedCertificates) != CURLE_OK
                || curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &request.extraCaFile) != CURLE_OK))
        {
            // A TLS library we cannot add to: trust the file alone.
            curl_easy_setopt(curl, CURLOPT_CAINFO, request.extraCaFile.c_str());
        }

        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Stays true once any hop has answered, even if a later one fails to connect.
        response.connected = response.connected || status > 0;
        response.status = status;
        response.outcome = outcomeOf(code, transfer);
        response.finalUrl = url;
        // A partial body is dropped with the Transfer; status and finalUrl still describe this
        // hop.
        if (response.outcome != Outcome::answered)
            return response;

        // curl has already resolved a relative Location against the current address. A redirect
        // status without one counts as an ordinary answer.
        char* location = nullptr;
        if (!isRedirect(status) || curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK
            || location == nullptr)
        {
            response.body = std::move(transfer.body);
            return response;
        }

        // Copied because location points to memory of the handle, which the next hop resets.
        const std::string next(location);
        const auto nextParts = parseUrl(next);
        // With maxRedirects at 5, hops 0 to 4 may redirect and hop 5 may not, so at most six
        // requests go out. The origin is compared with the first address, not the previous one.
        if (hop >= request.maxRedirects || !nextParts.valid
            || (request.httpsOnly && nextParts.origin.scheme != "https")
            || (request.stayOnOrigin && !(nextParts.origin == first.origin)))
        {
            response.outcome = Outcome::redirectRefused;
            return response;
        }
        url = next;
    }
}
} // namespace platform::http
