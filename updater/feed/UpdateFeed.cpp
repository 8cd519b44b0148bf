#include "updater/feed/UpdateFeed.h"

#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"

#include <algorithm>

namespace UpdateFeed
{
namespace
{
juce::String configuredAddress()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable(kAddressVariable, {}).trim();
    if (fromEnvironment.isNotEmpty())
        return fromEnvironment;

    if (CGRVResource::sm_pInstance == nullptr)
        return {};
    const std::unique_ptr<juce::XmlElement> setting(CGRVResource::sm_pInstance->LoadXml("UpdateFeed", "xml"));
    return setting != nullptr ? setting->getStringAttribute("Address").trim() : juce::String();
}
} // namespace

juce::String baseAddress()
{
    auto address = configuredAddress();
    while (address.endsWithChar('/'))
        address = address.dropLastCharacters(1);

    const auto scheme = address.upToFirstOccurrenceOf("://", false, false).toLowerCase();
    const auto host = address.fromFirstOccurrenceOf("://", false, false);
    if ((scheme != "http" && scheme != "https") || host.isEmpty())
        return {};
    return address;
}

bool isSecureFeed()
{
    return baseAddress().startsWithIgnoreCase("https://");
}

std::unique_ptr<juce::InputStream> openWebStream(const juce::String& address, const juce::String& extraHeaders,
                                                 bool httpsOnly, int* status)
{
    auto current = address;
    for (int hop = 0; hop <= kMaxRedirects; ++hop)
    {
        const auto scheme = current.upToFirstOccurrenceOf("://", false, false).toLowerCase();
        if (!(scheme == "https" || (scheme == "http" && !httpsOnly)))
            return nullptr;

        int code = 0;
        juce::StringPairArray headers;
        auto stream = juce::URL(current).createInputStream(
            juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                .withExtraHeaders(extraHeaders)
                .withNumRedirectsToFollow(0)
                .withStatusCode(&code)
                .withResponseHeaders(&headers));
        if (status != nullptr)
            *status = code;
        const auto location = headers["Location"].trim();
        if (stream == nullptr || code < 300 || code >= 400 || location.isEmpty())
            return stream;

        // The next address: absolute, relative to the host, or relative to
        // the current folder.
        const auto origin = current.upToFirstOccurrenceOf("://", true, false)
            + current.fromFirstOccurrenceOf("://", false, false).upToFirstOccurrenceOf("/", false, false);
        if (location.contains("://"))
            current = location;
        else if (location.startsWith("//"))
            current = scheme + ":" + location;
        else if (location.startsWithChar('/'))
            current = origin + location;
        else
            current = current.upToLastOccurrenceOf("/", true, false) + location;
    }
    return nullptr;
}

juce::URL requestUrl(const juce::String& product)
{
    const auto base = baseAddress();
    if (base.isEmpty())
        return {};
    return juce::URL(base + kFeedPath).withParameter("c", product);
}

std::unique_ptr<juce::XmlElement> parseBody(const void* data, std::size_t size)
{
    return CGRVXmlFile::ParseBytes(data, size, kMaxFeedBytes);
}

std::unique_ptr<juce::XmlElement> fetch(const juce::String& product, const juce::String& extraHeaders,
                                        const platform::http::Limits& limits)
{
    const auto url = requestUrl(product);
    if (url.isEmpty())
        return nullptr;

    platform::http::Request request;
    request.url = url.toString(true).toStdString();
    for (const auto& line : juce::StringArray::fromLines(extraHeaders))
        if (const auto name = line.upToFirstOccurrenceOf(":", false, false).trim(); name.isNotEmpty())
            request.headers.emplace_back(name.toStdString(),
                                         line.fromFirstOccurrenceOf(":", false, false).trim().toStdString());
    request.maxRedirects = kMaxRedirects;
    request.httpsOnly = isSecureFeed();
    request.limits = limits;
    request.limits.maxBodyBytes = std::min(limits.maxBodyBytes, kMaxFeedBytes);

    const auto response = platform::http::perform(request);
    if (!response.ok())
        return nullptr;
    return parseBody(response.body.data(), response.body.size());
}
} // namespace UpdateFeed
