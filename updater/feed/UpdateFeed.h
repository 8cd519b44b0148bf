#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Where the update feed is and how it is fetched. Both updater programs ask
// the same service: the base address (scheme and host) followed by the feed
// path, with the product word as the query parameter "c".
//
// The base address is a setting: the attribute "Address" of the bundle
// resource "UpdateFeed.xml", overridden by the environment variable
// TUMBRA_UPDATE_FEED_ADDRESS when it is set and not empty. Only http and
// https addresses are used; anything else counts as no address.
namespace UpdateFeed
{
constexpr const char* kAddressVariable = "TUMBRA_UPDATE_FEED_ADDRESS";
constexpr const char* kFeedPath = "/api/v1_0_0_0/products/version/index.ashx";

// Feeds larger than this are not read: no real feed comes close.
constexpr std::size_t kMaxFeedBytes = 8 * 1024 * 1024;

// The base address without a trailing "/"; empty when none is set or it is
// not an http or https address.
juce::String baseAddress();

// The feed request for the product; an empty URL without a base address.
juce::URL requestUrl(const juce::String& product);

// The body as text: UTF-16 when it starts with a byte-order mark, else UTF-8.
juce::String decodeBody(const juce::MemoryBlock& body);

// Fetches the feed (HTTP GET, at most 5 redirects, the framework's default
// time-out) and parses it. extraHeaders are request header lines, each ended
// by CR LF. Null when there is no address, no connection, an over-long body
// or text that is not XML; the status code is not looked at.
std::unique_ptr<juce::XmlElement> fetch(const juce::String& product, const juce::String& extraHeaders);
} // namespace UpdateFeed
