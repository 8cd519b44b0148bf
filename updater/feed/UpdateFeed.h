#pragma once

#include "platform/http/HttpRequest.h"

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

// Feeds larger than this are not read: no real feed comes close. The same
// limit as every answer of the product's services.
constexpr std::size_t kMaxFeedBytes = platform::http::Limits{}.maxBodyBytes;

// Redirects followed by fetch and by the package download.
constexpr int kMaxRedirects = 5;

// The base address without a trailing "/"; empty when none is set or it is
// not an http or https address.
juce::String baseAddress();

// Whether the base address is https: what is fetched on its word must then
// come over https too.
bool isSecureFeed();

// The feed request for the product; an empty URL without a base address.
juce::URL requestUrl(const juce::String& product);

// The answer's body parsed through the hardened reader: UTF-8, or UTF-16
// with a byte-order mark, or what its declaration names. Null when it is
// refused or longer than kMaxFeedBytes.
std::unique_ptr<juce::XmlElement> parseBody(const void* data, std::size_t size);

// Fetches the feed and parses it: redirects followed, https only when the
// base address is https, and within the limits of every request to the
// product's services (connection, whole request, answer size), so a server
// that never answers or trickles cannot keep a program waiting. extraHeaders
// are request header lines, each ended by CR LF. Null when there is no
// address, no connection, no answer in time, an over-long body or text that
// is not XML; the status code is not looked at.
std::unique_ptr<juce::XmlElement> fetch(const juce::String& product, const juce::String& extraHeaders,
                                        const platform::http::Limits& limits = {});
} // namespace UpdateFeed
