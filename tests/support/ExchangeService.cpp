/*
 * Stands in for an exchange service on the local machine: a plain and a TLS server pass requests
 * to answer(), which logs them, then answers with the fault in force or with serviceAnswer(). A
 * third server, the target of the redirect fault, calls serviceAnswer() directly, so its requests
 * meet no fault and stay out of log(). The settings a test makes and the records it reads back
 * share m_lock with the request handlers. That mutex is not recursive, so it must be free whenever
 * checkToken() or serviceAnswer() is called.
 */
#include "tests/support/ExchangeService.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cctype>
#include <regex>
#include <stdexcept>

namespace tumbra::test
{
namespace
{
// Gives 40 lowercase hex digits, high half of each byte first: the byte 0xa3 becomes "a3", and
// 0x05 keeps its zero as "05".
std::string hexSha1(const std::string& text)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* const hex = "0123456789abcdef";
    std::string result;
    for (const auto byte : digest)
    {
        result += hex[byte >> 4];
        result += hex[byte & 0x0f];
    }
    return result;
}

std::string base64(const std::string& text)
{
    // EVP_EncodeBlock ends its output with a NUL that its result does not count, hence the one
    // extra byte. For 40 characters the buffer is 4 * 14 + 1 = 57 bytes and 56 remain after the
    // resize.
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

std::optional<std::string> unbase64(const std::string& text)
{
    // The length check also keeps the search for padding below inside the text.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::string decoded(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts three bytes for every four characters, padding included. "YWI="
    // decodes to 3 bytes, and taking off one for the "=" leaves "ab".
    std::size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=')
        ++padding;
    decoded.resize(static_cast<std::size_t>(length) - padding);
    return decoded;
}

// Returns the decoded value of the first pair with this name. A missing name and an empty value
// both give an empty string, and names are compared without decoding them.
std::string formValue(const std::string& body, const std::string& name)
{
    std::size_t start = 0;
    while (start <= body.size())
    {
        // Without a further '&' find gives npos, which min turns into the end of the body. The
        // start then moves to size + 1 and the loop ends.
        const auto end = std::min(body.find('&', start), body.size());
        const auto pair = body.substr(start, end - start);
        const auto equals = pair.find('=');
        if (equals != std::string::npos && pair.substr(0, equals) == name)
        {
            std::string value;
            const auto encoded = pair.substr(equals + 1);
            for (std::size_t i = 0; i < encoded.size(); ++i)
            {
                // A percent sign without two hex digits after it stays as it is: "%41+%4" becomes
                // "A %4".
                if (encoded[i] == '%' && i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1]))
                    && std::isxdigit(static_cast<unsigned char>(encoded[i + 2])))
                {
                    value += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                }
                else
                {
                    value += encoded[i] == '+' ? ' ' : encoded[i];
                }
            }
            return value;
        }
        start = end + 1;
    }
    return {};
}

std::string queryValue(const std::string& target, const std::string& name)
{
    const auto question = target.find('?');
    return question == std::string::npos ? std::string() : formValue(target.substr(question + 1), name);
}

std::string document(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tumbra_api version=\"1.0.0.0\">" + inner
           + "</tumbra_api>";
}

std::string status(const std::string& tag, int value)
{
    return "<" + tag + " status=\"" + std::to_string(value) + "\" message=\"" + tag + " " + std::to_string(value)
           + "\"/>";
}

LocalHttpServer::Response xmlResponse(const std::string& body, int httpStatus = 200)
{
    return {httpStatus, "text/xml; charset=utf-8", body, 0, -1};
}
} // namespace

// Makes a self-signed certificate, so the one file serves both as the server's certificate and as
// the CA file a client is given. The address stands in subjectAltName because clients match an IP
// address against that entry, and -nodes leaves the key without a passphrase.
std::optional<TestCertificate> makeTestCertificate(const juce::File& folder)
{
    folder.createDirectory();
    TestCertificate made{folder.getChildFile("cert.pem").getFullPathName().toStdString(),
                         folder.getChildFile("key.pem").getFullPathName().toStdString()};
    juce::ChildProcess openssl;
    const juce::StringArray arguments{"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                      "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                      "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                      made.keyFile, "-out", made.certificateFile};
    if (!openssl.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return std::nullopt;
    // Draining the output before waiting keeps openssl from blocking on a full pipe.
    openssl.readAllProcessOutput();
    if (!openssl.waitForProcessToFinish(30000) || openssl.getExitCode() != 0)
        return std::nullopt;
    return made;
}

ExchangeService::ExchangeService(const juce::File& certificateFolder)
{
    const auto certificate = makeTestCertificate(certificateFolder);
    if (!certificate)
        throw std::runtime_error("openssl could not make a certificate");
    m_certificate = *certificate;

    // This server comes first because answer() asks it for its URL when it redirects; the other
    // two must not take requests before it exists.
    m_elsewhere = std::make_unique<LocalHttpServer>();
    m_elsewhere->handleOthers([this](const LocalHttpServer::Request& request) { return serviceAnswer(request); });
    m_plain = std::make_unique<LocalHttpServer>();
    m_plain->handleOthers([this](const LocalHttpServer::Request& request) { return answer(request, false); });
    m_secure = std::make_unique<LocalHttpServer>(LocalHttpServer::Tls{m_certificate.certificateFile,
                                                                      m_certificate.keyFile});
    m_secure->handleOthers([this](const LocalHttpServer::Request& request) { return answer(request, true); });
}

ExchangeService::~ExchangeService()
{
    // The servers whose handlers use m_elsewhere go before it, and all three go before the members
    // that their handlers lock and change.
    m_secure.reset();
    m_plain.reset();
    m_elsewhere.reset();
}

std::string ExchangeService::address() const { return m_plain->url(""); }
std::string ExchangeService::secureAddress() const { return m_secure->url(""); }
std::string ExchangeService::caFile() const { return m_certificate.certificateFile; }
int ExchangeService::port() const { return m_plain->port(); }
int ExchangeService::securePort() const { return m_secure->port(); }

std::string ExchangeService::refusedAddress()
{
    return "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort());
}

void ExchangeService::addAccount(const std::string& username, const std::string& password)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    // Only the hex SHA-1 of the password is kept, since that is what the token's digest is built
    // from. Adding a username again replaces its password.
    m_passwordHashes[username] = hexSha1(password);
}

void ExchangeService::setSearchItems(const juce::XmlElement& itemsParent)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    // A deep copy, so the caller may change or drop its element afterwards. Only the children are
    // served, not the parent itself.
    m_items = std::make_unique<juce::XmlElement>(itemsParent);
}

// The fault holds for every later request to the plain and secure servers until another is set;
// Fault::none ends it.
void ExchangeService::setFault(Fault fault)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_fault = fault;
}

void ExchangeService::setHoldMs(int holdMs)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_holdMs = holdMs;
}

// A default-constructed File turns the writing off; log() keeps recording either way.
void ExchangeService::setLogFile(const juce::File& file)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_logFile = file;
}

std::vector<ExchangeService::LoggedRequest> ExchangeService::log() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_log;
}

std::vector<LocalHttpServer::Request> ExchangeService::elsewhereLog() const
{
    return m_elsewhere->receivedRequests();
}

std::vector<std::string> ExchangeService::uploads() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_uploads;
}

std::map<std::string, int> ExchangeService::downloadCounts() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_downloads;
}

// Returns the username if the header carries a valid token, and nothing if its form, nonce,
// account or digest is wrong. The caller cannot tell which of these failed.
std::optional<std::string> ExchangeService::checkToken(const std::string& header) const
{
    static const std::regex shape(
        R"re(UsernameToken Username="([^"]*)", PasswordDigest="([^"]*)", Created="([^"]*)", Nonce="([^"]*)")re");
    std::smatch fields;
    if (!std::regex_match(header, fields, shape))
        return std::nullopt;
    const auto nonce = unbase64(fields[4]);
    // The decoded nonce must be 1 to 16 lowercase hex digits without a leading zero: "1f" passes,
    // "01f" and "1F" do not.
    if (!nonce || nonce->empty() || nonce->size() > 16
        || nonce->find_first_not_of("0123456789abcdef") != std::string::npos || (*nonce)[0] == '0')
        return std::nullopt;
    static const std::regex created(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
    if (!std::regex_match(fields[3].str(), created))
        return std::nullopt;

    // The digest is the base64 of the SHA-1's 40 hex digits, not of its 20 raw bytes, so a valid
    // one has 56 characters. The hash covers the decoded nonce, the Created text and the stored
    // password hash, in that order.
    const std::lock_guard<std::mutex> guard(m_lock);
    const auto account = m_passwordHashes.find(fields[1]);
    if (account == m_passwordHashes.end()
        || base64(hexSha1(*nonce + fields[3].str() + account->second)) != fields[2].str())
        return std::nullopt;
    return fields[1].str();
}

LocalHttpServer::Response ExchangeService::answer(const LocalHttpServer::Request& request, bool secure)
{
    Fault fault;
    int holdMs;
    {
        // Fault and hold time are copied in the same locked step that logs the request, so a
        // change made meanwhile affects only later requests. The block must end before the switch,
        // because serviceAnswer() takes the lock again.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_log.push_back({secure, request});
        fault = m_fault;
        holdMs = m_holdMs;
        if (m_logFile != juce::File())
        {
            juce::String entry;
            entry << (secure ? "https " : "http ") << request.method << " " << request.target << "\n";
            for (const auto& [name, value] : request.headers)
                entry << name << ": " << value << "\n";
            entry << "\n";
            m_logFile.appendText(entry, false, false, "\n");
        }
    }

    LocalHttpServer::Response response;
    switch (fault)
    {
        case Fault::noBody: response = xmlResponse(""); break;
        case Fault::html:
            response = {200, "text/html",
                        "<!DOCTYPE html>\n<html><head><title>Down</title></head><body><p>Back soon<br></body></html>",
                        0, -1};
            break;
        case Fault::otherXml: response = xmlResponse("<x/>"); break;
        case Fault::redirectElsewhere:
            // The target goes along with its query, so the other server is asked for the same
            // thing.
            response = {302, "text/plain", "", 0, -1, {{"Location", m_elsewhere->url(request.target)}}};
            break;
        case Fault::hugeAnswer:
            // The twenty million characters sit in an XML comment, so the answer stays well formed
            // and amounts to an empty result list.
            response = xmlResponse(document(status("auth", 202) + "<!--" + std::string(20u * 1000u * 1000u, 'x')
                                            + "--><search><results><items/></results></search>"));
            break;
        // The request is still carried out, so an upload is recorded although the client sees a
        // failure. The faults above skip serviceAnswer() and record no upload or download.
        case Fault::status500: response = serviceAnswer(request); response.status = 500; break;
        case Fault::none: response = serviceAnswer(request); break;
    }
    response.holdMs = holdMs;
    return response;
}

// Refusals on the known paths travel in the XML, as status 401 or 400 inside an HTTP 200 answer.
// Only an unknown path gives an HTTP error from here.
LocalHttpServer::Response ExchangeService::serviceAnswer(const LocalHttpServer::Request& request)
{
    const auto path = request.path();
    if (path == "/api/v1_0_0_0/user/index.aspx")
        return xmlResponse(document(status("auth", checkToken(request.header("X-WSSE")) ? 202 : 401)));

    if (path == "/api/v1_0_0_0/post/index.aspx")
    {
        // The token is checked before m_lock is taken below, since checkToken() locks it itself.
        if (request.method != "POST" || !checkToken(request.header("X-WSSE")))
            return xmlResponse(document(status("auth", 401) + status("post", 0)));
        const auto posted = formValue(request.body, "p");
        const auto root = juce::parseXML(juce::String::fromUTF8(posted.data(), static_cast<int>(posted.size())));
        // Text that does not parse and XML with another root both give 400, with the login still
        // reported as accepted.
        if (root == nullptr || !root->hasTagName("tumbra_api"))
            return xmlResponse(document(status("auth", 202) + status("post", 400)));
        const std::lock_guard<std::mutex> guard(m_lock);
        // Keeps the form-decoded text as it was sent, not the parsed tree written out again.
        m_uploads.push_back(posted);
        return xmlResponse(document(status("auth", 202) + status("post", 201)));
    }

    if (path == "/api/v1_0_0_0/search/index.aspx")
    {
        // The query is not read: every search gets all the items set, or an empty list if none
        // were.
        juce::String items;
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            if (m_items != nullptr)
                for (auto* item : m_items->getChildIterator())
                    items << item->toString(juce::XmlElement::TextFormat().withoutHeader().singleLine());
        }
        return xmlResponse(document("<search><results><items>" + items.toStdString() + "</items></results></search>"));
    }

    if (path == "/api/v1_0_0_0/search/favorite/index.aspx")
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // The first download of an id creates its count at zero before adding one. A request
        // without an id is counted under the empty string.
        ++m_downloads[queryValue(request.target, "id")];
        return xmlResponse(document(status("favorite", 200)));
    }
    return {404, "text/plain", "not found", 0, -1};
}
} // namespace tumbra::test
