#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The online account's password hash and the signed token that proves it on
// a request without sending it.
class CTUEncryption
{
public:
    // SHA-1 of the password's UTF-8 bytes as 40 lower-case hex digits. The
    // hash signs requests, so it is as secret as the password itself.
    static juce::String HashPassword(const juce::String& password);

    // The X-WSSE header value for the user name and password hash, created
    // now with a fresh random nonce.
    static juce::String CreateWSSEToken(const juce::String& username, const juce::String& passwordHash);

    // The same for a given creation text and nonce number:
    //   UsernameToken Username="U", PasswordDigest="D", Created="C", Nonce="B"
    // with N the nonce in lower-case hex without leading zeros, D the Base64
    // of the hex SHA-1 of N + C + hash, and B the Base64 of the text N. The
    // values are not escaped, so callers send only names that
    // IsSendableUsername accepts.
    static juce::String CreateWSSEToken(const juce::String& username, const juce::String& passwordHash,
                                        const juce::String& created, std::uint64_t nonce);

    // The local wall-clock time as "%Y-%m-%dT%H:%M:%SZ". The service expects
    // local time with a literal Z, not UTC.
    static juce::String CreatedNow();

    // 64 random bits from the system's cryptographic generator.
    static std::uint64_t NewNonce();

    // False for an empty name and for one holding a double quotation mark or
    // any control character: such a name would break out of its quoted
    // field in the header.
    static bool IsSendableUsername(const juce::String& username);
};
