/*
 * Makes the account's password hash and the request token derived from it. The short
 * CreateWSSEToken supplies the current time and a new nonce to the long one, which depends only on
 * its arguments.
 */
#include "gui/library/online/TUEncryption.h"

#include "foundation/GRVBase64.h"
#include "foundation/GRVSHA1.h"

#include <openssl/rand.h>

#include <cstdio>
#include <ctime>
#include <random>

juce::String CTUEncryption::HashPassword(const juce::String& password)
{
    return CGRVSHA1(password).ToHexString(false);
}

juce::String CTUEncryption::CreateWSSEToken(const juce::String& username, const juce::String& passwordHash)
{
    return CreateWSSEToken(username, passwordHash, CreatedNow(), NewNonce());
}

juce::String CTUEncryption::CreateWSSEToken(const juce::String& username, const juce::String& passwordHash,
                                            const juce::String& created, std::uint64_t nonce)
{
    // 64 bits need at most 16 hex digits and a terminator, so 24 bytes are enough. Nonce 255
    // becomes the text "ff", and it is this text, not the number's bytes, that is hashed and
    // encoded, here to "ZmY=".
    char hex[24] = {};
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(nonce));
    const juce::String nonceText(hex);
    const auto digest = CGRVSHA1(nonceText + created + passwordHash).ToHexString(true);
    return "UsernameToken Username=\"" + username + "\", PasswordDigest=\"" + digest + "\", Created=\"" + created
           + "\", Nonce=\"" + CGRVBase64::EncodeString(nonceText) + "\"";
}

juce::String CTUEncryption::CreatedNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &local);
    return text;
}

std::uint64_t CTUEncryption::NewNonce()
{
    unsigned char bytes[8] = {};
    std::uint64_t nonce = 0;
    if (RAND_bytes(bytes, sizeof bytes) == 1)
    {
        // The first byte ends up highest: six zero bytes followed by 1 and 2 give 258.
        for (const auto byte : bytes)
            nonce = (nonce << 8) | byte;
        return nonce;
    }
    // The system generator is the fall-back should the library's ever fail.
    std::random_device device;
    // Each call yields 32 bits, so two are combined to fill the number.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

bool CTUEncryption::IsSendableUsername(const juce::String& username)
{
    if (username.isEmpty())
        return false;
    // A space and letters such as 0xe9 pass. The line and paragraph separators, 0x2028 and 0x2029,
    // are refused as well.
    for (const auto c : username)
        if (c == '"' || c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029)
            return false;
    return true;
}
