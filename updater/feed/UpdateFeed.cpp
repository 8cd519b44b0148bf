#include "updater/feed/UpdateFeed.h"

#include "foundation/GRVResource.h"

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

juce::URL requestUrl(const juce::String& product)
{
    const auto base = baseAddress();
    if (base.isEmpty())
        return {};
    return juce::URL(base + kFeedPath).withParameter("c", product);
}

juce::String decodeBody(const juce::MemoryBlock& body)
{
    return juce::String::createStringFromData(body.getData(), static_cast<int>(body.getSize()));
}

std::unique_ptr<juce::XmlElement> fetch(const juce::String& product, const juce::String& extraHeaders)
{
    const auto url = requestUrl(product);
    if (url.isEmpty())
        return nullptr;

    auto stream = url.createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                            .withExtraHeaders(extraHeaders)
                                            .withNumRedirectsToFollow(5));
    if (stream == nullptr)
        return nullptr;

    juce::MemoryBlock body;
    const auto read = stream->readIntoMemoryBlock(body, static_cast<ssize_t>(kMaxFeedBytes + 1));
    stream.reset();
    if (read > kMaxFeedBytes)
        return nullptr;

    return juce::parseXML(decodeBody(body));
}
} // namespace UpdateFeed
