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
