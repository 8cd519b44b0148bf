/*
 * Turns settings, parameters and the account's credential into HTTP requests and reads the replies
 * as XML. An address comes from configured, is checked by baseOf, and gets a request path appended
 * by the caller; parameters are percent-encoded into a query or a form body, and send puts
 * address, headers and body together. When a signed request cannot go out, the caller gets a
 * locally built answer with an "auth" element, so it is read the same way as a reply from the
 * service. The address is looked up afresh for each request, and no state is kept here between
 * calls.
 */
#include "gui/library/online/TUOnLineRequest.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "foundation/TestDoors.h"
#include "gui/library/online/TUEncryption.h"
#include "platform/http/HttpRequest.h"

#include <algorithm>

namespace TUOnLineRequest
{
namespace
{
// The environment variable wins over the file. It is trimmed first, so a variable holding only
// blanks counts as unset. The result is empty when there is no resource instance, no path, no
// readable XML or no such attribute.
juce::String configured(const char* variable, const char* attribute)
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable(variable, {}).trim();
    if (fromEnvironment.isNotEmpty())
        return fromEnvironment;
    if (CGRVResource::sm_pInstance == nullptr)
        return {};
    // Read from the file, not through the resource buffer, which belongs to
    // the message thread; requests run on pool threads.
    const auto path = CGRVResource::sm_pInstance->GetFullPath("OnlineService", "xml");
    if (path.isEmpty())
        return {};
    const auto setting = CGRVXmlFile::Read(juce::File(path));
    return setting != nullptr ? setting->getStringAttribute(attribute).trim() : juce::String();
}

// Accepts only a scheme and a host with an optional port, because the request paths are appended
// directly. Trailing slashes go first, so a host part "host:8080//" passes as "host:8080", while
// "host:8080/api" is refused for its inner slash. The scheme is compared in lower case, but the
// address is returned as it was written.
juce::String baseOf(juce::String address, bool secureOnly)
{
    while (address.endsWithChar('/'))
        address = address.dropLastCharacters(1);
    const auto scheme = address.upToFirstOccurrenceOf("://", false, false).toLowerCase();
    const auto host = address.fromFirstOccurrenceOf("://", false, false);
    const bool allowed = scheme == "https" || (scheme == "http" && !secureOnly);
    if (!allowed || host.isEmpty() || host.containsAnyOf("/?#") || host.containsAnyOf(" \t\r\n"))
        return {};
    return address;
}

std::string utf8(const juce::String& text)
{
    return text.toStdString();
}
} // namespace

juce::String serviceAddress()
{
    return baseOf(configured(kAddressVariable, "Address"), false);
}

juce::String secureServiceAddress()
{
    return baseOf(configured(kSecureAddressVariable, "SecureAddress"), true);
}

juce::String secureServiceAddressProblem()
{
    if (secureServiceAddress().isNotEmpty())
        return {};
    // From here on the address is known to be unusable. The raw setting is read again to tell a
    // missing address from one that baseOf turned down, and to quote it in the message.
    const auto configuredAddress = configured(kSecureAddressVariable, "SecureAddress");
    if (configuredAddress.isEmpty())
        return "The online service has no secure address: the account's credential is not sent.";
    return "The online service's secure address \"" + configuredAddress
           + "\" is not an https address: the account's credential is not sent over it.";
}

// Works on UTF-8 bytes, not characters: "é" is the two bytes C3 A9 and becomes "%C3%A9". A space
// becomes "%20", not "+". Each byte yields at most three characters, hence the size reserved.
juce::String percentEncode(const juce::String& text)
{
    static const char* const hex = "0123456789ABCDEF";
    const char* bytes = text.toRawUTF8();
    juce::String encoded;
    encoded.preallocateBytes(text.getNumBytesAsUTF8() * 3);
    for (; *bytes != 0; ++bytes)
    {
        // The byte must be unsigned: a negative char shifted right would index outside the hex
        // digits.
        const auto c = static_cast<unsigned char>(*bytes);
        // The limit of 0x80 keeps bytes of multi-byte sequences from passing as letters, whatever
        // the character test says of them.
        if (juce::CharacterFunctions::isLetterOrDigit(static_cast<char>(c)) && c < 0x80)
            encoded << static_cast<char>(c);
        else if (c == '-' || c == '_' || c == '.' || c == '~' || c == '(' || c == ')')
            encoded << static_cast<char>(c);
        else
            encoded << '%' << hex[c >> 4] << hex[c & 0x0f];
    }
    return encoded;
}

juce::String encodeParameters(const Parameters& parameters)
{
    juce::StringArray pairs;
    // Each side is encoded before joining, so a "&" or "=" inside a value cannot split the pair:
    // "a&b" is written "a%26b". Order and duplicate names are kept.
    for (const auto& [name, value] : parameters)
        pairs.add(percentEncode(name) + "=" + percentEncode(value));
    return pairs.joinIntoString("&");
}

// For the words " blues ", an empty scope, a count of 20, SearchTargetQXRProgram and
// SearchOrderLatest, the encoded result is "q=blues&n=20&f=qxr&o=latest". The count is sent as
// given, without a range check.
Parameters searchParameters(const juce::String& words, const juce::String& scope, int count,
                            Tumbra::SearchTarget target, Tumbra::SearchOrder order)
{
    Parameters parameters;
    if (const auto trimmed = words.trim(); trimmed.isNotEmpty())
        parameters.emplace_back("q", trimmed);
    if (scope.isNotEmpty())
        parameters.emplace_back("s", scope);
    parameters.emplace_back("n", juce::String(count));
    // Callers may cast any int to these enums, so the default branches matter: SearchTargetAny or
    // an unknown value such as 7 adds no parameter.
    switch (target)
    {
        case Tumbra::SearchTargetGuitarProgram: parameters.emplace_back("f", "fx"); break;
        case Tumbra::SearchTargetQXRProgram: parameters.emplace_back("f", "qxr"); break;
        case Tumbra::SearchTargetSet: parameters.emplace_back("f", "sulo"); break;
        default: break;
    }
    switch (order)
    {
        case Tumbra::SearchOrderPopular: parameters.emplace_back("o", "popular"); break;
        case Tumbra::SearchOrderLatest: parameters.emplace_back("o", "latest"); break;
        case Tumbra::SearchOrderDownload: parameters.emplace_back("o", "download"); break;
        default: break;
    }
    return parameters;
}

juce::String postBody(const juce::XmlElement& document)
{
    // The document is serialised to bytes and read back as UTF-8 with its explicit size;
    // encodeParameters then escapes the markup, so the whole XML travels as one form value.
    const auto bytes = CGRVXmlFile::Serialise(document);
    return encodeParameters({{"p", juce::String::fromUTF8(static_cast<const char*>(bytes.getData()),
                                                          static_cast<int>(bytes.getSize()))}});
}

std::optional<Headers> requiredHeaders(bool withCredential, const juce::String& username,
                                       const juce::String& passwordHash)
{
    Headers headers;
    headers.emplace_back("User-Agent", utf8("Tumbra / " + CTUGetVersion::getVersion(true)));
    // Only this branch can fail. Without a credential the result always holds a value, with
    // User-Agent as its one header.
    if (withCredential)
    {
        // The token's fields are quoted, not escaped: a name that could
        // close its quotes or end the header line is never sent.
        if (!CTUEncryption::IsSendableUsername(username))
            return std::nullopt;
        headers.emplace_back(kCredentialHeader, utf8(CTUEncryption::CreateWSSEToken(username, passwordHash)));
    }
    return headers;
}

juce::String headerText(const Headers& headers)
{
    juce::String text;
    // Writes every header, so the text contains the credential when the headers do.
    for (const auto& [name, value] : headers)
        text << juce::String::fromUTF8(name.c_str()) << ": " << juce::String::fromUTF8(value.c_str()) << "\r\n";
    return text;
}

Outcome send(const juce::String& url, const Headers& headers, const juce::String* formBody, bool stayOnOrigin,
             std::function<bool()> shouldAbort)
{
    platform::http::Request request;
    request.url = utf8(url);
    request.headers = headers;
    // The pointer, not the text, decides the method: an empty but non-null form body still makes a
    // POST.
    if (formBody != nullptr)
    {
        request.method = platform::http::Method::post;
        request.body = utf8(*formBody);
    }
    // The credential is recognised by its header name, so the restrictions below do not depend on
    // the caller's flag. A caller can tighten stayOnOrigin for other requests but cannot loosen it
    // for a signed one.
    const bool carriesCredential = std::any_of(headers.begin(), headers.end(),
                                               [](const auto& header) { return header.first == kCredentialHeader; });
    request.stayOnOrigin = stayOnOrigin || carriesCredential;
    request.httpsOnly = carriesCredential;
    // A test door: the programs users run trust the system's authorities only.
    request.extraCaFile = utf8(TestDoors::variable(kCaFileVariable));
    request.shouldAbort = std::move(shouldAbort);

    auto response = platform::http::perform(request);
    Outcome outcome;
    // Kept apart from the answer: connected can be true while the answer is null, for instance
    // after an empty body.
    outcome.connected = response.connected;
    if (response.ok() && !response.body.empty())
        // Straight from the bytes: a text made first would read past a body
        // that ends inside a UTF-8 sequence.
        outcome.answer = CGRVXmlFile::ParseBytes(response.body.data(), response.body.size());
    return outcome;
}

// Has the shape CTUTumbraNetAPIParser reads: authStatus gives 401. There is no "post" element, so
// postStatus gives 403 for the same answer.
std::unique_ptr<juce::XmlElement> refusedCredentialAnswer()
{
    auto answer = std::make_unique<juce::XmlElement>("tumbra_api");
    auto* auth = answer->createNewChildElement("auth");
    auth->setAttribute("status", 401);
    return answer;
}

std::unique_ptr<juce::XmlElement> unsentCredentialAnswer()
{
    // The reason goes both to the log and into the answer, so the listener can show why nothing
    // was sent.
    const auto problem = secureServiceAddressProblem();
    juce::Logger::writeToLog(problem);
    auto answer = std::make_unique<juce::XmlElement>("tumbra_api");
    auto* auth = answer->createNewChildElement("auth");
    auth->setAttribute("status", 403);
    auth->setAttribute("message", problem);
    return answer;
}
} // namespace TUOnLineRequest
