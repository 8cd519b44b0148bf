#pragma once

#include "gui/library/online/TUSearchOptions.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The wire side of the online exchange: where each request goes, how its
// parameters and headers are written, and how it is sent and its answer
// read. Every function may run on any thread.
namespace TUOnLineRequest
{
// Environment variables that override the bundle's "OnlineService.xml"
// ("Address" and "SecureAddress"), and one that adds a CA certificate file
// to trust (for a test service; a test door, see foundation/TestDoors.h).
inline constexpr const char* kAddressVariable = "TUMBRA_ONLINE_ADDRESS";
inline constexpr const char* kSecureAddressVariable = "TUMBRA_ONLINE_SECURE_ADDRESS";
inline constexpr const char* kCaFileVariable = "TUMBRA_ONLINE_CA_FILE";

inline constexpr const char* kSearchPath = "/api/v1_0_0_0/search/index.aspx";
inline constexpr const char* kFavoritePath = "/api/v1_0_0_0/search/favorite/index.aspx";
inline constexpr const char* kPostPath = "/api/v1_0_0_0/post/index.aspx";
inline constexpr const char* kUserPath = "/api/v1_0_0_0/user/index.aspx";

// The service's base address ("http://host[:port]" or https, no trailing
// slash); empty when none is set or it is no http(s) address.
juce::String serviceAddress();
// The base of the requests that carry the account's credential (the upload
// and the user validation), which must be https; empty otherwise.
juce::String secureServiceAddress();
// Why secureServiceAddress is empty, in words for the log and the answer;
// empty when it is not.
juce::String secureServiceAddressProblem();

// Letters, digits and - _ . ~ ( ) stay; every other UTF-8 byte becomes %XX.
juce::String percentEncode(const juce::String& text);

using Parameters = std::vector<std::pair<juce::String, juce::String>>;
// name=value pairs joined by "&", both sides encoded.
juce::String encodeParameters(const Parameters& parameters);

// The search's query parameters: q (trimmed words, left out when empty),
// s (left out when empty), n, f and o (left out for values they do not
// name).
Parameters searchParameters(const juce::String& words, const juce::String& scope, int count,
                            Tumbra::SearchTarget target, Tumbra::SearchOrder order);

// The upload's form body: the field "p" holding the whole request document.
juce::String postBody(const juce::XmlElement& document);

// The header that carries the account's credential.
inline constexpr const char* kCredentialHeader = "X-WSSE";

using Headers = std::vector<std::pair<std::string, std::string>>;
// User-Agent, and with a credential the X-WSSE token made from it. Nothing
// when the user name cannot be sent in the header.
std::optional<Headers> requiredHeaders(bool withCredential, const juce::String& username = {},
                                       const juce::String& passwordHash = {});
// The same as header lines, each ending in CR LF.
juce::String headerText(const Headers& headers);

struct Outcome
{
    // A server answered on the connection.
    bool connected = false;
    // The body parsed as XML; null when there was none or it was no XML.
    std::unique_ptr<juce::XmlElement> answer;
};

// Sends a GET (no body) or a POST (with the form body) and reads the answer
// whole. A signed request stays on its origin. A request that carries the
// credential goes only over https, with the server's certificate and name
// checked, on its first address and every redirect: to a plain-http
// address it is not sent at all.
Outcome send(const juce::String& url, const Headers& headers, const juce::String* formBody, bool stayOnOrigin,
             std::function<bool()> shouldAbort);

// An answer made here for a request refused before sending: its "auth"
// element says 401, as the service would for a credential it cannot use.
std::unique_ptr<juce::XmlElement> refusedCredentialAnswer();
// An answer made here for a signed request that was not sent because the
// service's secure address is unusable: its "auth" element says 403 (the
// connection problem) with the reason as its message, and the reason is
// written to the log.
std::unique_ptr<juce::XmlElement> unsentCredentialAnswer();
} // namespace TUOnLineRequest
