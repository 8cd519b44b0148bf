#pragma once

#include "tests/support/LocalHttpServer.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tumbra::test
{
// A self-signed certificate for 127.0.0.1 and its key, made by the openssl
// program in the folder (PEM files).
struct TestCertificate
{
    std::string certificateFile;
    std::string keyFile;
};
std::optional<TestCertificate> makeTestCertificate(const juce::File& folder);

// A stand-in for the online exchange service on loopback: accounts whose
// tokens it checks as the real service does, searches answered with a set of
// items, uploads and download counts kept, every request logged, and faults
// to order. Searches, uploads and counts are served over http, the user
// validation over https (both ports answer everything).
class ExchangeService
{
public:
    enum class Fault
    {
        none,
        noBody,            // 200 with an empty body
        html,              // an error page that is no XML document
        otherXml,          // "<x/>"
        status500,         // the usual XML answer under HTTP 500
        redirectElsewhere, // 302 to the same path on another server
        hugeAnswer         // a well-formed answer of 20 MB
    };

    struct LoggedRequest
    {
        bool secure = false;
        LocalHttpServer::Request request;
    };

    // The certificate goes into the folder.
    explicit ExchangeService(const juce::File& certificateFolder);
    ~ExchangeService();
    ExchangeService(const ExchangeService&) = delete;
    ExchangeService& operator=(const ExchangeService&) = delete;

    std::string address() const;       // http://127.0.0.1:<port>
    std::string secureAddress() const; // https://127.0.0.1:<port>
    std::string caFile() const;
    int port() const;
    int securePort() const;
    // An address on which every connection is refused.
    static std::string refusedAddress();

    void addAccount(const std::string& username, const std::string& password);
    // The "Item" children of the element answer every search.
    void setSearchItems(const juce::XmlElement& itemsParent);
    // Every answer from now on shows the fault; holdMs delays each answer.
    void setFault(Fault fault);
    void setHoldMs(int holdMs);
    // Each request is also appended to the file as it arrives.
    void setLogFile(const juce::File& file);

    std::vector<LoggedRequest> log() const;
    // The requests that reached the server a redirect points to.
    std::vector<LocalHttpServer::Request> elsewhereLog() const;
    // The "p" documents of the uploads whose token was accepted.
    std::vector<std::string> uploads() const;
    std::map<std::string, int> downloadCounts() const;

    // Checks an X-WSSE header value against the accounts: its shape, the
    // nonce and the digest over nonce, created and the password hash. The
    // user name on success.
    std::optional<std::string> checkToken(const std::string& header) const;

private:
    LocalHttpServer::Response answer(const LocalHttpServer::Request& request, bool secure);
    LocalHttpServer::Response serviceAnswer(const LocalHttpServer::Request& request);

    TestCertificate m_certificate;
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_passwordHashes;
    std::unique_ptr<juce::XmlElement> m_items;
    Fault m_fault = Fault::none;
    int m_holdMs = 0;
    juce::File m_logFile;
    std::vector<LoggedRequest> m_log;
    std::vector<std::string> m_uploads;
    std::map<std::string, int> m_downloads;
    // Declared last: their threads call back into the members above.
    std::unique_ptr<LocalHttpServer> m_elsewhere;
    std::unique_ptr<LocalHttpServer> m_plain;
    std::unique_ptr<LocalHttpServer> m_secure;
};
} // namespace tumbra::test
