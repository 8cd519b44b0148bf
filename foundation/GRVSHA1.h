#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The SHA-1 digest (FIPS 180) of a text's UTF-8 bytes, as used to sign
// online requests.
class CGRVSHA1
{
public:
    static constexpr std::size_t kDigestSize = 20;

    // Digests the UTF-8 bytes of the text, without terminator.
    explicit CGRVSHA1(const juce::String& text);

    // The digest as 40 lower-case hexadecimal digits; with base64 set, the
    // Base64 encoding of those 40 digits (56 characters, ending in "==").
    juce::String ToHexString(bool base64) const;

    // Empty unless the crypto library failed to compute the digest, in which
    // case the digest is all zeros.
    juce::String getErrorMessage() const { return m_errorMessage; }

private:
    std::array<unsigned char, kDigestSize> m_digest {};
    juce::String m_errorMessage;
};
